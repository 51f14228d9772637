#pragma once

#include "automationclass.h"
#include "automationserver.h"
#include "devenvironmentproxy.h"

// The write-only VBInstance and VBVersion of a class that takes the development environment
// from its client (the editor's and the library's), in this order; T has setVBInstance and
// setVBVersion.
template<typename T>
AutomationClassBuilder<T> &addEnvironmentMembers(AutomationClassBuilder<T> &builder)
{
    return builder
        .template writeOnly<ObjectRef>(
            QStringLiteral("VBInstance"), QStringLiteral("The development environment's object."),
            [](T &object, const ObjectRef &v, AutomationCall &call) {
                object.setVBInstance(DevEnvironmentProxy::fromRef(v, call.server.connection()));
            })
        .template writeOnly<qint16>(
            QStringLiteral("VBVersion"),
            QStringLiteral("Bit size of the development environment: 32, 16 or 0."),
            [](T &object, const qint16 &v, AutomationCall &) { object.setVBVersion(v); });
}

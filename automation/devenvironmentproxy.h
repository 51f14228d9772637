#pragma once

#include "objectref.h"

#include "core/devenvironment.h"

#include <QDBusConnection>

class AutomationObject;

// The environment object handed over as VBInstance, called over the bus through the
// interfaces named in DevEnv (classnames.h).
class DevEnvironmentProxy : public DevEnvironment
{
public:
    explicit DevEnvironmentProxy(const ObjectRef &ref,
                                 const QDBusConnection &bus = QDBusConnection::sessionBus());

    // The proxy of a reference; Nothing gives none.
    static DevEnvironmentRef fromRef(const ObjectRef &ref,
                                     const QDBusConnection &bus = QDBusConnection::sessionBus());
    // The reference behind an environment object (Nothing when it is not a proxy).
    static ObjectRef refOf(const DevEnvironmentRef &environment);

    ObjectRef ref() const { return m_ref; }

    bool activeProjectFileName(QString &fileName, QString &errorText) override;
    bool insertFile(const QString &path, QString &componentName, QString &errorText) override;
    bool addFile(const QString &path, QString &errorText) override;

private:
    // A member object of the environment; its calls are bounded in time.
    AutomationObject object(const ObjectRef &ref, const QString &interface) const;
    bool activeProject(ObjectRef &project, QString &errorText) const;

    ObjectRef m_ref;
    QDBusConnection m_bus;
};

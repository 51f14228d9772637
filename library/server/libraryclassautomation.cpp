#include "libraryclassautomation.h"

#include "libraryclass.h"

#include "automation/automationclass.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"

using namespace Qt::StringLiterals;

namespace {

AutomationClass makeClass()
{
    AutomationClass cls(ClassName::Library, u"Quorvane Tesselo Library"_s);
    using L = LibraryClass;
    using Call = AutomationCall;
    AutomationClassBuilder<L>(cls)
        .writeOnly<ObjectRef>(u"VBInstance"_s, u"The development environment's object."_s,
                              [](L &l, const ObjectRef &v, Call &call) {
                                  l.setVBInstance(
                                      DevEnvironmentProxy::fromRef(v, call.server.connection()));
                              })
        .writeOnly<qint16>(u"VBVersion"_s,
                           u"Bit size of the development environment: 32, 16 or 0."_s,
                           [](L &l, const qint16 &v, Call &) { l.setVBVersion(v); })
        .method<void>(u"Execute"_s, u"Shows the library window."_s, {},
                      [](L &l, Call &) { l.Execute(); })
        .method<void>(u"ShutDown"_s, u"Closes the library window, as its Exit command does."_s, {},
                      [](L &l, Call &) { l.ShutDown(); });
    return cls;
}

} // namespace

const AutomationClass &libraryClassAutomation()
{
    static const AutomationClass cls = makeClass();
    return cls;
}

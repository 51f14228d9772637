/*
 * Describes LibraryClass to automation clients as one table that ties member names to calls on the
 * object.
 */
#include "libraryclassautomation.h"

#include "libraryclass.h"

#include "automation/automationclass.h"
#include "automation/classnames.h"
#include "automation/environmentmembers.h"

using namespace Qt::StringLiterals;

namespace {

AutomationClass makeClass()
{
    AutomationClass cls(ClassName::Library, u"Quorvane Tesselo Library"_s);
    using L = LibraryClass;
    using Call = AutomationCall;
    AutomationClassBuilder<L> builder(cls);
    // The order of this chain is the interface order: the environment members first, then Execute
    // and ShutDown.
    addEnvironmentMembers(builder)
        .method<void>(u"Execute"_s, u"Shows the library window."_s, {},
                      [](L &l, Call &) { l.Execute(); })
        .method<void>(u"ShutDown"_s, u"Closes the library window, as its Exit command does."_s, {},
                      [](L &l, Call &) { l.ShutDown(); });
    return cls;
}

} // namespace

const AutomationClass &libraryClassAutomation()
{
    // Built on the first call and then kept, so the returned reference stays good while the
    // program runs.
    static const AutomationClass cls = makeClass();
    return cls;
}

/*
 * Describes EditorClass to automation clients as a table of named members, each bound to a lambda
 * that forwards to the object.
 */
#include "editorclassautomation.h"

#include "editorclass.h"

#include "automation/automationclass.h"
#include "automation/classnames.h"
#include "automation/environmentmembers.h"

using namespace Qt::StringLiterals;

namespace {

AutomationClass makeClass()
{
    AutomationClass cls(ClassName::Editor, u"Quorvane Tesselo Editor"_s);
    using E = EditorClass;
    using Call = AutomationCall;
    AutomationClassBuilder<E> builder(cls);
    // The environment members come first and the chain goes on from them; moving a call here
    // changes the interface order.
    addEnvironmentMembers(builder)
        .writeOnly<qint32>(u"ID"_s, u"Catalog identifier of the wizard to edit; 0 for a new one."_s,
                           [](E &e, const qint32 &v, Call &) { e.setID(v); })
        .method<void>(u"Execute"_s, u"Shows the development window."_s, {},
                      [](E &e, Call &) { e.Execute(); })
        .method<void>(u"ShutDown"_s, u"Closes the development window."_s, {},
                      [](E &e, Call &) { e.ShutDown(); });
    return cls;
}

} // namespace

const AutomationClass &editorClassAutomation()
{
    // Built at the first request and then shared, so the returned reference stays valid.
    static const AutomationClass cls = makeClass();
    return cls;
}

/*
 * Describes the engine object to automation clients as a table: a name and a help text stand for
 * each member, with small lambdas that hand the call on to a WizardClass object. The table belongs
 * to the class and not to one object, so the lambdas get the object as their first argument and
 * keep nothing themselves. Plain values pass straight through, while object references are
 * converted on the way. The table is built at the first request and shared from then on.
 */
#include "wizardclassautomation.h"

#include "automation/automationclass.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "engine/wizardclass.h"

using namespace Qt::StringLiterals;

namespace {

// The lambdas pass values on as they come, so a rule such as a VBVersion of 32, 16 or 0 is left to
// WizardClass and its client.
AutomationClass makeClass()
{
    AutomationClass cls(ClassName::Engine, u"Quorvane Tesselo Engine"_s);
    using W = WizardClass;
    using Call = AutomationCall;
    // The builder writes into cls, and what the chain itself yields is dropped. The order of the
    // calls is the interface order, so a member put in the middle moves the ones after it.
    AutomationClassBuilder<W>(cls)
        .readWrite<qint32>(
            u"UserAction"_s, u"Last user command of the run."_s,
            [](W &w) { return w.UserAction(); },
            [](W &w, const qint32 &v, Call &) { w.setUserAction(v); })
        .readWrite<ObjectRef>(
            u"VBInstance"_s, u"The development environment's object."_s,
            [](W &w) { return DevEnvironmentProxy::refOf(w.VBInstance()); },
            [](W &w, const ObjectRef &v, Call &call) {
                // The proxy is made on the connection of the server that took the call. Reading
                // the property goes the other way through refOf, which needs no connection.
                w.setVBInstance(DevEnvironmentProxy::fromRef(v, call.server.connection()));
            })
        .readWrite<qint16>(
            u"VBVersion"_s, u"Bit size of the development environment: 32, 16 or 0."_s,
            [](W &w) { return w.VBVersion(); },
            [](W &w, const qint16 &v, Call &) { w.setVBVersion(v); })
        .writeOnly<qint32>(u"ID"_s, u"Catalog identifier of the wizard to run."_s,
                           [](W &w, const qint32 &v, Call &) { w.setID(v); })
        .writeOnly<bool>(u"CompileOnly"_s, u"True makes the run a compile-only run."_s,
                         [](W &w, const bool &v, Call &) { w.setCompileOnly(v); })
        .readWrite<QString>(
            u"Name"_s, u"Catalog path or display name of the wizard."_s,
            [](W &w) { return w.Name(); }, [](W &w, const QString &v, Call &) { w.setName(v); })
        .readOnly<QString>(u"Msg"_s, u"The error message of a failed run."_s,
                           [](W &w) { return w.Msg(); })
        .readOnly<bool>(u"Processing"_s, u"True until the run has finished."_s,
                        [](W &w) { return w.Processing(); })
        .readOnly<bool>(u"ReturnCode"_s, u"False when the run met an error."_s,
                        [](W &w) { return w.ReturnCode(); })
        .readOnly<qint32>(u"ErrorOffset"_s, u"Where the last error's span starts, from 1."_s,
                          [](W &w) { return w.ErrorOffset(); })
        .readOnly<qint32>(u"ErrorLength"_s, u"Length of the last error's span."_s,
                          [](W &w) { return w.ErrorLength(); })
        .readOnly<QString>(u"Result"_s, u"The generated text."_s, [](W &w) { return w.Result(); })
        .writeOnly<QString>(u"Text"_s, u"The wizard text to run."_s,
                            [](W &w, const QString &v, Call &) { w.setText(v); })
        .writeOnly<QString>(u"LeftDelimiter"_s, u"Left delimiter of the wizard text."_s,
                            [](W &w, const QString &v, Call &) { w.setLeftDelimiter(v); })
        .writeOnly<QString>(u"RightDelimiter"_s, u"Right delimiter of the wizard text."_s,
                            [](W &w, const QString &v, Call &) { w.setRightDelimiter(v); })
        .readWrite<QString>(
            u"UsageNotes"_s, u"Usage notes shown by the Notes commands."_s,
            [](W &w) { return w.UsageNotes(); },
            [](W &w, const QString &v, Call &) { w.setUsageNotes(v); })
        .method<void, ObjectRef>(u"Execute"_s, u"Begins the run."_s, {u"MyClass"_s},
                                 [](W &w, Call &call, ObjectRef myClass) {
                                     // The server resolves this reference to a local object,
                                     // whereas VBInstance is wrapped in a proxy.
                                     w.Execute(call.server.localObject(myClass));
                                 })
        .method<bool, qint16>(
            u"WizardParse"_s, u"Advances the run; True when it has finished."_s,
            {u"ScrollAction"_s},
            [](W &w, Call &, qint16 scrollAction) { return w.WizardParse(scrollAction); })
        .method<void>(u"ActivateApp"_s, u"Brings the run's window to the front."_s, {},
                      [](W &w, Call &) { w.ActivateApp(); })
        .announcesChangesAfter(&W::stepTaken);
    return cls;
}

} // namespace

const AutomationClass &wizardClassAutomation()
{
    // A function-local static is built once, even when threads race for the first call, and lives
    // until the program ends, so callers may keep the reference.
    static const AutomationClass cls = makeClass();
    return cls;
}

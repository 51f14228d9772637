/*
 * Describes to the automation server what callers on the bus may do with the add-in object and
 * with its menu handlers. Each description ties a published name to a small lambda that forwards
 * to an Application or a MenuEvent, so the behaviour itself stays in those classes. Descriptions
 * are built from an edition, on first use, and then shared. The member names, their order and
 * their argument types are the interface callers see, so changing them here changes what callers
 * must use.
 */
#include "addinautomation.h"

#include "addinedition.h"
#include "application.h"
#include "menuevent.h"

#include "automation/automationclass.h"
#include "automation/automationserver.h"

using namespace Qt::StringLiterals;

namespace {

AutomationClass makeApplicationClass(const AddInEdition &edition)
{
    AutomationClass cls(edition.className, u"Quorvane Tesselo 97 Add-In"_s);
    using A = Application;
    using Call = AutomationCall;
    AutomationClassBuilder<A>(cls)
        .method<void, ObjectRef>(u"ConnectAddIn"_s,
                                 u"Puts the suite's menus into the environment's Add-Ins menu."_s,
                                 {u"VBDriverInstance"_s},
                                 [](A &a, Call &call, ObjectRef environment) {
                                     // This is the one method that hands its failure to the
                                     // caller. The favourites' methods below use the overloads
                                     // without an error text, so a refused menu call there goes
                                     // unreported.
                                     QString error;
                                     if (!a.ConnectAddIn(environment, error))
                                         call.fail(error);
                                 })
        .method<void, qint16>(u"DisconnectAddIn"_s, u"Takes the suite's menus away."_s, {u"Mode"_s},
                              [](A &a, Call &, qint16 mode) { a.DisconnectAddIn(mode); })
        .method<void>(u"ConnectQuickPicks"_s, u"Adds a command for each favourite."_s, {},
                      [](A &a, Call &) { a.ConnectQuickPicks(); })
        .method<void>(u"DisconnectQuickPicks"_s, u"Takes the favourites' commands away."_s, {},
                      [](A &a, Call &) { a.DisconnectQuickPicks(); });
    return cls;
}

AutomationClass makeMenuEventClass(const AddInEdition &edition)
{
    // Only the last part of the class name changes: QuorvaneTesseloAddIn.Application gives
    // QuorvaneTesseloAddIn.MenuEvent, so the two editions' handlers keep separate names.
    QString name = edition.className;
    name.replace(u".Application"_s, u".MenuEvent"_s);
    AutomationClass cls(name, u"The handler of one of the add-in's menu commands."_s);
    using M = MenuEvent;
    using Call = AutomationCall;
    AutomationClassBuilder<M>(cls)
        .readWrite<ObjectRef>(
            u"VbInstance"_s, u"The development environment's object."_s,
            [](M &m) { return m.VbInstance; },
            [](M &m, const ObjectRef &v, Call &) { m.VbInstance = v; })
        .readWrite<qint16>(
            u"ClassType"_s, u"1 library, 2 editor, 3 refresh the favourites, 4 run a wizard."_s,
            [](M &m) { return m.ClassType; },
            [](M &m, const qint16 &v, Call &) { m.ClassType = v; })
        .readWrite<QString>(
            u"FileName"_s, u"The catalog path of the wizard a favourite runs."_s,
            [](M &m) { return m.FileName; }, [](M &m, const QString &v, Call &) { m.FileName = v; })
        .readWrite<ObjectRef>(
            u"Parent"_s, u"The add-in object whose favourites a refresh reads again."_s,
            [](M &m) { return m.Parent ? m.Parent->reference() : ObjectRef(); },
            [](M &m, const ObjectRef &v, Call &call) {
                // Only an add-in object of this program can be the parent.
                auto *application = qobject_cast<Application *>(call.server.localObject(v));
                // A Nothing reference passes without an error. Any other reference that does not
                // lead to an Application here fails the call, and the return leaves the parent as
                // it was.
                if (!v.isNothing() && !application) {
                    call.fail(u"Invalid procedure call or argument"_s);
                    return;
                }
                m.Parent = application;
            })
        .method<void>(u"AfterClick"_s, u"Runs the command; the environment calls it."_s, {},
                      [](M &m, Call &) { m.AfterClick(); });
    return cls;
}

// The class `make` builds for an edition, built once for each of the two.
template<AutomationClass (*make)(const AddInEdition &)>
const AutomationClass &ofEdition(const AddInEdition &edition)
{
    // Each `make` function has its own pair of statics, because the template is instantiated once
    // for each. They live until the program ends, which Application needs: it keeps a reference to
    // its handler class, not a copy. An edition whose class name is not the 16-bit one gets the
    // 32-bit description.
    static const AutomationClass of32 = make(addInEdition32());
    static const AutomationClass of16 = make(addInEdition16());
    return edition.className == addInEdition16().className ? of16 : of32;
}

} // namespace

const AutomationClass &applicationAutomation(const AddInEdition &edition)
{
    return ofEdition<makeApplicationClass>(edition);
}

const AutomationClass &menuEventAutomation(const AddInEdition &edition)
{
    return ofEdition<makeMenuEventClass>(edition);
}

#include "standineditor.h"

#include "automation/classnames.h"

using namespace Qt::StringLiterals;

const AutomationClass &standInEditorClass()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between calls.
    static const AutomationClass cls = [] {
        AutomationClass c(ClassName::Editor, u"An editor of the test's own"_s);
        using Editor = StandInEditor;
        AutomationClassBuilder<Editor>(c)
            .readWrite<qint32>(
                u"ID"_s, {}, [](Editor &e) { return e.visit.id; },
                [](Editor &e, const qint32 &v, AutomationCall &call) {
                    // The refusal comes before the assignment, so a refused key leaves the earlier
                    // id in place.
                    if (e.visit.refuseKey)
                        return call.fail(u"No such key."_s);
                    e.visit.id = v;
                })
            .method<void>(u"Execute"_s, {}, {}, [](Editor &e, AutomationCall &call) {
                if (e.visit.refuse)
                    return call.fail(
                        u"The wizard is not in the catalog.\nIts key was not found."_s);
                e.visit.executed = true;
            });
        return c;
    }();
    return cls;
}

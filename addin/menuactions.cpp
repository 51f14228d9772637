/*
 * Starts the library, the editor or a wizard for a clicked command; MenuEvent::AfterClick calls
 * these with copies of its data, since the handler may be gone before they return. The library is
 * driven here step by step, the other two through launcher objects.
 */
#include "menuactions.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "automation/editorlauncher.h"
#include "automation/enginelauncher.h"

using namespace Qt::StringLiterals;

namespace MenuActions {

void openLibrary(const QDBusConnection &bus, const ObjectRef &environment, qint16 vbVersion)
{
    AutomationObject library;
    QString ignored;
    // Only a failed create ends the command early, as there is then no object to set, run or
    // release.
    if (!AutomationObject::create(ClassName::Library, library, ignored, bus))
        return;
    library.set(u"VBInstance"_s, QVariant::fromValue(environment), ignored);
    library.set(u"VBVersion"_s, QVariant::fromValue(vbVersion), ignored);
    library.call(u"Execute"_s, {}, nullptr, ignored);
    library.release();
}

void openEditor(const QDBusConnection &bus, const ObjectRef &environment, qint16 vbVersion)
{
    QString ignored;
    // GoOn matches openLibrary, where a refused property does not stop the rest.
    AutomationEditorLauncher(bus, RefusedWrite::GoOn)
        .openWizard(0, DevEnvironmentProxy::fromRef(environment, bus), vbVersion, ignored);
}

void runWizard(const QDBusConnection &bus, const ObjectRef &environment, qint16 vbVersion,
               const QString &fileName)
{
    QString ignored;
    bool refused = false;
    AutomationEngineLauncher(bus, RefusedWrite::GoOn)
        .runWizard(fileName, DevEnvironmentProxy::fromRef(environment, bus), vbVersion, refused,
                   ignored);
}

} // namespace MenuActions

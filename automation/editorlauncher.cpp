/*
 * Drives one editor object per request through a fixed sequence: create, set ID, set the
 * environment, call Execute, release. The refused-write mode decides whether a refused ID ends the
 * sequence and whether a refused environment is cleared. A refused environment does not by itself
 * change the outcome; it is reported apart, in environmentRefused.
 */
#include "editorlauncher.h"

#include "automationclient.h"
#include "classnames.h"
#include "devenvironmentproxy.h"
#include "programbus.h"

using namespace Qt::StringLiterals;

AutomationEditorLauncher::AutomationEditorLauncher(const QDBusConnection &bus,
                                                   RefusedWrite refusedWrite)
    : m_bus(bus)
    , m_refusedWrite(refusedWrite)
{}

EditorLauncher::Outcome AutomationEditorLauncher::openWizard(qint32 id,
                                                             const DevEnvironmentRef &environment,
                                                             qint16 vbVersion, QString &errorText)
{
    bool refused = false;
    return openWizard(id, environment, vbVersion, refused, errorText);
}

EditorLauncher::Outcome
AutomationEditorLauncher::openWizard(qint32 id, const DevEnvironmentRef &environment,
                                     qint16 vbVersion, bool &environmentRefused, QString &errorText)
{
    // Cleared before creation, so NotStarted also leaves it false.
    environmentRefused = false;
    AutomationObject editor;
    if (!AutomationObject::create(ClassName::Editor, editor, errorText,
                                  m_bus ? *m_bus : programBus()))
        return Outcome::NotStarted;
    QString ignored;
    const bool goOn = m_refusedWrite == RefusedWrite::GoOn;
    // An editor that did not take the key would open another wizard: it is not asked to.
    if (!editor.set(u"ID"_s, QVariant::fromValue(id), goOn ? ignored : errorText) && !goOn) {
        editor.release();
        errorText = errorReason(errorText);
        return Outcome::Failed;
    }
    const ObjectRef environmentRef = DevEnvironmentProxy::refOf(environment);
    if (goOn) {
        // Two separate statements, so VBVersion is still set when VBInstance is refused; joining
        // the calls with || would skip it.
        const bool instanceTaken
            = editor.set(u"VBInstance"_s, QVariant::fromValue(environmentRef), ignored);
        const bool versionTaken
            = editor.set(u"VBVersion"_s, QVariant::fromValue(vbVersion), ignored);
        environmentRefused = !instanceTaken || !versionTaken;
    } else if (!editor.set(u"VBInstance"_s, QVariant::fromValue(environmentRef), ignored)
               || !editor.set(u"VBVersion"_s, QVariant::fromValue(vbVersion), ignored)) {
        // Both are cleared because one may have been taken: if VBInstance is accepted and version
        // 6 refused, the editor is still sent Nothing and 0 before Execute.
        environmentRefused = true;
        editor.set(u"VBInstance"_s, QVariant::fromValue(ObjectRef()), ignored);
        editor.set(u"VBVersion"_s, QVariant::fromValue(qint16(0)), ignored);
    }
    const bool ok = editor.call(u"Execute"_s, {}, nullptr, errorText);
    // Released whether or not Execute succeeded; ok keeps the result for the outcome below.
    editor.release();
    if (ok)
        return Outcome::Opened;
    errorText = errorReason(errorText);
    return Outcome::Failed;
}

/*
 * Runs a wizard in an engine object created for the request, the wizard being given by ID or by
 * path. Both public calls end in run, which sets the wizard, then the environment, and calls
 * Execute. The return value tells whether Execute succeeded, so true can come with
 * environmentRefused set; in Stop mode a refused wizard property ends the run before Execute.
 */
#include "enginelauncher.h"

#include "automationclient.h"
#include "classnames.h"
#include "devenvironmentproxy.h"
#include "programbus.h"

using namespace Qt::StringLiterals;

AutomationEngineLauncher::AutomationEngineLauncher(const QDBusConnection &bus,
                                                   RefusedWrite refusedWrite)
    : m_bus(bus)
    , m_refusedWrite(refusedWrite)
{}

bool AutomationEngineLauncher::runWizard(qint32 id, const DevEnvironmentRef &environment,
                                         qint16 vbVersion, bool &environmentRefused,
                                         QString &errorText)
{
    return run(u"ID"_s, QVariant::fromValue(id), environment, vbVersion, environmentRefused,
               errorText);
}

bool AutomationEngineLauncher::runWizard(const QString &path, const DevEnvironmentRef &environment,
                                         qint16 vbVersion, bool &environmentRefused,
                                         QString &errorText)
{
    // The path goes into the engine's Name property; the rest of the run is the same as for an ID.
    return run(u"Name"_s, QVariant::fromValue(path), environment, vbVersion, environmentRefused,
               errorText);
}

bool AutomationEngineLauncher::run(const QString &property, const QVariant &wizard,
                                   const DevEnvironmentRef &environment, qint16 vbVersion,
                                   bool &environmentRefused, QString &errorText)
{
    environmentRefused = false;
    AutomationObject engine;
    if (!AutomationObject::create(ClassName::Engine, engine, errorText,
                                  m_bus ? *m_bus : programBus()))
        return false;
    QString ignored;
    // When going on, a refused property writes its text to ignored, leaving errorText for Execute.
    const bool goOn = m_refusedWrite == RefusedWrite::GoOn;
    if (!engine.set(property, wizard, goOn ? ignored : errorText) && !goOn) {
        errorText = errorReason(errorText);
        return false;
    }
    const ObjectRef environmentRef = DevEnvironmentProxy::refOf(environment);
    if (goOn) {
        const bool versionTaken
            = engine.set(u"VBVersion"_s, QVariant::fromValue(vbVersion), ignored);
        const bool instanceTaken
            = engine.set(u"VBInstance"_s, QVariant::fromValue(environmentRef), ignored);
        environmentRefused = !versionTaken || !instanceTaken;
    } else if (!engine.set(u"VBVersion"_s, QVariant::fromValue(vbVersion), ignored)
               || !engine.set(u"VBInstance"_s, QVariant::fromValue(environmentRef), ignored)) {
        environmentRefused = true;
        // VBVersion is left as it is: if version 6 is taken and the reference refused, the engine
        // is sent Nothing but keeps version 6. If the version is refused, VBInstance has not been
        // tried before this.
        engine.set(u"VBInstance"_s, QVariant::fromValue(ObjectRef()), ignored);
    }
    // The engine's own reference is the argument, so the release comes only after the call.
    const bool ok
        = engine.call(u"Execute"_s, {QVariant::fromValue(engine.ref())}, nullptr, errorText);
    engine.release();
    if (!ok)
        errorText = errorReason(errorText);
    return ok;
}

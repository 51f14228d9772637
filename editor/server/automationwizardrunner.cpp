/*
 * Runs a wizard in an engine object reached over D-Bus. create() makes the object and wraps it in
 * a run; the wizard is then set, executed, waited for and asked for its outcome. Announced changes
 * of Processing and the loss of the engine's bus name set flags, and waitForEnd() turns a nested
 * event loop until a flag, a direct read or a lost bus ends the wait. Failed calls that are
 * reported go through check(), which words the error.
 */
#include "automationwizardrunner.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "automation/programbus.h"
#include "automation/propertywatch.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString Processing = u"Processing"_s;

// How often a wait looks whether the bus itself is still there.
constexpr int BusCheckMs = 1000;

QString engineGone()
{
    return u"The wizard engine ended before the wizard finished."_s;
}

// One run on one engine object. The watches are built from the service name held in m_object, so
// m_object must stay declared before them. The flags change through signals, which arrive only
// while an event loop runs, so code that needs the present state has to ask the bus.
class BusEngineObject : public WizardRun
{
public:
    BusEngineObject(AutomationObject object, const QDBusConnection &bus)
        : m_object(std::move(object))
        , m_bus(bus)
        , m_watch(m_object.ref().service, m_object.ref().path.path(), ClassName::Engine, bus)
        , m_owner(m_object.ref().service, bus, QDBusServiceWatcher::WatchForUnregistration)
    {
        QObject::connect(&m_watch, &PropertyWatch::changed, &m_watch,
                         [this](const QString &, const QVariantMap &changed) {
                             const auto processing = changed.constFind(Processing);
                             // True marks a start and false an end. The two are kept apart so that
                             // a quick run, whose end follows its start at once, is still seen as
                             // ended.
                             if (processing != changed.cend())
                                 (processing->toBool() ? m_startSeen : m_endSeen) = true;
                         });
        QObject::connect(&m_owner, &QDBusServiceWatcher::serviceUnregistered, &m_owner,
                         [this] { m_gone = true; });
        // The name is the engine's own connection: gone already when the engine ended before
        // the watch began.
        m_gone = !bus.interface()->isServiceRegistered(m_object.ref().service).value();
    }

    bool subscribed() const { return m_watch.isValid(); }

    bool setWizard(const EngineWizard &wizard, QString &errorText) override
    {
        return check(m_object.setAll({{u"LeftDelimiter"_s, wizard.leftDelimiter},
                                      {u"RightDelimiter"_s, wizard.rightDelimiter},
                                      {u"Text"_s, wizard.text},
                                      {u"Name"_s, wizard.name},
                                      {u"UsageNotes"_s, wizard.usageNotes}},
                                     errorText),
                     errorText);
    }

    bool setCompileOnly(QString &errorText) override
    {
        return set(u"CompileOnly"_s, true, errorText);
    }

    bool setEnvironment(const DevEnvironmentRef &environment, qint16 vbVersion) override
    {
        QString ignored;
        const ObjectRef ref = DevEnvironmentProxy::refOf(environment);
        // The instance is handed over only once the version has been accepted. If either fails,
        // the instance is set back to an empty reference, so that the engine does not keep half an
        // environment. The reasons are dropped: the caller learns only that it failed.
        if (m_object.set(u"VBVersion"_s, QVariant::fromValue(vbVersion), ignored)
            && m_object.set(u"VBInstance"_s, QVariant::fromValue(ref), ignored))
            return true;
        m_object.set(u"VBInstance"_s, QVariant::fromValue(ObjectRef()), ignored);
        return false;
    }

    bool execute(QString &errorText) override
    {
        // Cleared before the call, not after it: announcements of this run may come in while
        // Execute is under way, and clearing later would lose them. It also removes the end of a
        // previous run.
        m_startSeen = m_endSeen = false;
        return check(
            m_object.call(u"Execute"_s, {QVariant::fromValue(m_object.ref())}, nullptr, errorText),
            errorText);
    }

    bool waitForEnd(QString &errorText) override
    {
        // A start not seen yet may still be on its way, or the run never started or finished
        // inside Execute: Processing tells, and an end after this answer is announced.
        if (!m_endSeen && !m_startSeen) {
            bool processing = false;
            if (!get(Processing, processing, errorText))
                return false;
            if (!processing)
                return true;
        }
        QEventLoop loop;
        // Slots run in the order they were connected, so the constructor's handler has set its
        // flag by the time this one quits the loop.
        QObject::connect(&m_watch, &PropertyWatch::changed, &loop, &QEventLoop::quit);
        QObject::connect(&m_owner, &QDBusServiceWatcher::serviceUnregistered, &loop,
                         &QEventLoop::quit);
        QTimer busCheck;
        QObject::connect(&busCheck, &QTimer::timeout, &loop, &QEventLoop::quit);
        busCheck.start(BusCheckMs);
        // The flags are tested before the first exec(), since a quit that came earlier does not
        // stop a loop started later. The timer wakes the loop each second, so a lost announcement
        // or a dropped bus delays the end but does not block it.
        while (!m_endSeen && !m_gone && m_bus.isConnected()) {
            loop.exec();
            // An announcement can be lost (the engine started anew under its name, say): each
            // wake reads Processing as well.
            bool processing = true;
            // A read that fails does not end the wait by itself; the loop's own condition decides
            // whether the engine or the bus has gone.
            if (!m_endSeen && !m_gone && m_object.get(Processing, processing, errorText)
                && !processing)
                m_endSeen = true;
        }
        // A seen end counts before a lost engine: if the engine finished and then left the bus,
        // the run still ended properly.
        if (m_endSeen)
            return true;
        errorText = m_bus.isConnected() ? engineGone() : u"The session bus is not available."_s;
        return false;
    }

    bool outcome(EngineOutcome &outcome, QString &errorText) override
    {
        if (!get(u"ReturnCode"_s, outcome.returnCode, errorText))
            return false;
        // After a success the message and the error position are not fetched, and the caller's
        // fields keep what they held.
        if (outcome.returnCode)
            return true;
        return get(u"Msg"_s, outcome.msg, errorText)
               && get(u"ErrorOffset"_s, outcome.errorOffset, errorText)
               && get(u"ErrorLength"_s, outcome.errorLength, errorText);
    }

    void activateApp() override { m_object.post(u"ActivateApp"_s, {}); }

private:
    bool set(const QString &name, const QVariant &value, QString &errorText) const
    {
        return check(m_object.set(name, value, errorText), errorText);
    }
    template<typename T>
    bool get(const QString &name, T &value, QString &errorText) const
    {
        return check(m_object.get(name, value, errorText), errorText);
    }
    // A failed call says why in one line; a call that failed because the engine has gone says
    // that.
    bool check(bool ok, QString &errorText) const
    {
        // m_gone lags behind when no event loop has run since the engine ended, so the bus is
        // asked as well. Without that, the user would get the bare call error and not the real
        // reason.
        if (!ok)
            errorText = m_gone || !stillThere() ? engineGone() : errorReason(errorText);
        return ok;
    }
    bool stillThere() const
    {
        // The connection is tested first, because the name can be looked up only on a bus that is
        // still there.
        return m_bus.isConnected()
               && m_bus.interface()->isServiceRegistered(m_object.ref().service).value();
    }

    AutomationObject m_object;
    QDBusConnection m_bus;
    PropertyWatch m_watch;
    QDBusServiceWatcher m_owner;
    bool m_startSeen = false;
    bool m_endSeen = false;
    bool m_gone = false;
};

} // namespace

AutomationWizardRunner::AutomationWizardRunner(const QDBusConnection &bus)
    : m_bus(bus)
{}

std::shared_ptr<WizardRun> AutomationWizardRunner::create(QString &errorText)
{
    // The bus given to the constructor wins; without one the program's own bus is used, looked up
    // anew for each run.
    const QDBusConnection bus = m_bus ? *m_bus : programBus();
    AutomationObject object;
    if (!AutomationObject::create(ClassName::Engine, object, errorText, bus))
        return nullptr;
    auto engine = std::make_shared<BusEngineObject>(std::move(object), bus);
    // A run that cannot be followed is refused here, before any wizard is handed to it.
    if (!engine->subscribed()) {
        errorText = u"The wizard engine's announcements cannot be followed."_s;
        return nullptr;
    }
    return engine;
}

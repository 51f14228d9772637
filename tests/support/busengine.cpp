/*
 * Drives one engine object over the bus from its creation to its outcome: the properties are set,
 * Execute starts the run, and the end is found from announced changes or by reading Processing in
 * a loop. A handler connected in create turns announcements into two flags, which execute clears
 * and waitForEnd reads. So create has to come first, and execute before each wait. The outcome is
 * then read with calls or taken from the values that the watch has collected.
 */
#include "busengine.h"

#include "automation/classnames.h"
#include "automation/serverstart.h"
#include "core/appinit.h"
#include "core/settings.h"

#include <QFile>
#include <QProcess>

#include <QCoreApplication>
#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

BusEngineRun::BusEngineRun(const QDBusConnection &bus, Wait wait, PropertyWatch *programWatch)
    : m_bus(bus)
    , m_wait(wait)
    , m_watch(programWatch)
{}

BusEngineRun::~BusEngineRun()
{
    // The handler captures this, and a watch passed in by the caller can outlive the run, so the
    // connection must be cut here.
    QObject::disconnect(m_followed);
}

bool BusEngineRun::create(QString &errorText)
{
    if (!AutomationObject::create(ClassName::Engine, m_object, errorText, m_bus))
        return false;
    if (m_wait == Wait::Polling)
        return true;
    const QString path = m_object.ref().path.path();
    if (!m_watch) {
        m_ownWatch = std::make_unique<PropertyWatch>(m_object.ref().service, path,
                                                     ClassName::Engine, m_bus);
        m_watch = m_ownWatch.get();
    }
    // The watch is also the context object, since BusEngineRun is no QObject and cannot end the
    // connection by itself; m_followed is kept for the destructor.
    m_followed
        = QObject::connect(m_watch, &PropertyWatch::changed, m_watch,
                           [this, path](const QString &changedPath, const QVariantMap &changed) {
                               // A shared watch reports other engine objects as well, and changes
                               // without Processing say nothing about start or end.
                               if (changedPath != path || !changed.contains(u"Processing"_s))
                                   return;
                               // Processing True marks the start and False the end. Neither flag
                               // clears the other, so after a full run both are set until the next
                               // execute.
                               bool &seen = changed.value(u"Processing"_s).toBool()
                                                ? m_startAnnounced
                                                : m_endAnnounced;
                               seen = true;
                           });
    if (!m_watch->isValid()) {
        errorText = u"Unable to subscribe to the engine's announcements."_s;
        return false;
    }
    return true;
}

bool BusEngineRun::setWizard(const Wizard &wizard, QString &errorText)
{
    // A list of pairs keeps this order, where a QVariantMap would sort the properties by name.
    QList<std::pair<QString, QVariant>> values{{u"LeftDelimiter"_s, wizard.left},
                                               {u"RightDelimiter"_s, wizard.right},
                                               {u"Text"_s, wizard.text},
                                               {u"Name"_s, wizard.name},
                                               {u"UsageNotes"_s, wizard.notes}};
    // Sent only when True; otherwise the object keeps the value it has.
    if (wizard.compileOnly)
        values.append({u"CompileOnly"_s, true});
    return m_object.setAll(values, errorText);
}

bool BusEngineRun::execute(QString &errorText)
{
    // Cleared before the call, so that an announcement of the new run cannot be wiped out by a
    // late reset.
    m_startAnnounced = m_endAnnounced = false;
    return m_object.call(u"Execute"_s, {QVariant::fromValue(m_object.ref())}, nullptr, errorText);
}

bool BusEngineRun::act(UserAction::Code action, ScrollAction::Code step, QString &errorText)
{
    return act(m_object, action, step, errorText);
}

bool BusEngineRun::act(const AutomationObject &engine, UserAction::Code action,
                       ScrollAction::Code step, QString &errorText)
{
    // WizardParse is called only once UserAction has been set, because it is the call that follows
    // up that action.
    return engine.set(u"UserAction"_s, qint32(action), errorText)
           && engine.call(u"WizardParse"_s, {QVariant::fromValue(qint16(step))}, nullptr,
                          errorText);
}

bool BusEngineRun::waitForEnd(int timeoutMs, QString &errorText)
{
    if (m_wait == Wait::Polling)
        return pollForEnd(timeoutMs, errorText);
    // A start that was not seen may not have been delivered yet, or may have come before the
    // last Execute (which a run in progress ignores): Processing says whether there is a run
    // to wait for, and its end is announced after that answer.
    if (!m_startAnnounced && !m_endAnnounced) {
        bool processing = false;
        if (!m_object.get(u"Processing"_s, processing, errorText))
            return false;
        if (!processing)
            return true;
    }
    if (m_watch->waitFor([this] { return m_endAnnounced; }, timeoutMs))
        return true;
    errorText = u"No announcement of the run's end came within %1 ms."_s.arg(timeoutMs);
    return false;
}

bool BusEngineRun::pollForEnd(int timeoutMs, QString &errorText)
{
    const QDeadlineTimer deadline(timeoutMs);
    bool processing = true;
    // A failed read ends the loop, and the function returns false with the error text from get.
    while (m_object.get(u"Processing"_s, processing, errorText)) {
        if (!processing)
            return true;
        // Checked after the read, so Processing is read at least once: with a timeout of 0, a run
        // that is already over still returns true.
        if (deadline.hasExpired()) {
            errorText = u"The run did not end within %1 ms."_s.arg(timeoutMs);
            return false;
        }
        // Handles pending events between two reads without waiting for new ones, so the reads
        // follow each other closely.
        QCoreApplication::processEvents();
    }
    return false;
}

bool BusEngineRun::read(Outcome &outcome, QString &errorText) const
{
    // The chain stops at the first failed read, and the fields after it keep what the caller had
    // in them.
    return m_object.get(u"Processing"_s, outcome.processing, errorText)
           && m_object.get(u"ReturnCode"_s, outcome.returnCode, errorText)
           && m_object.get(u"Msg"_s, outcome.msg, errorText)
           && m_object.get(u"ErrorOffset"_s, outcome.errorOffset, errorText)
           && m_object.get(u"ErrorLength"_s, outcome.errorLength, errorText)
           && m_object.get(u"Result"_s, outcome.result, errorText);
}

namespace {

// An absent name gives nullopt, which keeps a ReturnCode announced as False apart from one never
// announced.
template<typename T>
std::optional<T> announcedValue(const QVariantMap &values, const QString &name)
{
    const auto it = values.constFind(name);
    return it == values.cend() ? std::nullopt : std::optional<T>(it->value<T>());
}

} // namespace

BusEngineRun::Announced BusEngineRun::announced() const
{
    // There is no watch before create, or when polling without one passed in.
    if (!m_watch)
        return {};
    const QVariantMap values = m_watch->values(m_object.ref().path.path());
    return {announcedValue<bool>(values, u"Processing"_s),
            announcedValue<bool>(values, u"ReturnCode"_s),
            announcedValue<QString>(values, u"Msg"_s),
            announcedValue<qint32>(values, u"ErrorOffset"_s),
            announcedValue<qint32>(values, u"ErrorLength"_s),
            announcedValue<QString>(values, u"Result"_s)};
}

bool BusEngineRun::run(const Wizard &wizard, Outcome &outcome, QString &errorText, int timeoutMs)
{
    // Each step runs only if the one before succeeded, so errorText comes from the step that
    // failed.
    return create(errorText) && setWizard(wizard, errorText) && execute(errorText)
           && waitForEnd(timeoutMs, errorText) && read(outcome, errorText);
}

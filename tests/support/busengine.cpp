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

RegisteredEngine::RegisteredEngine()
    : m_catalog(std::make_unique<TestCatalog>())
{
    if (!m_catalog->isValid()) {
        m_error = u"The test catalog could not be made."_s;
        return;
    }
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->path());
    m_bus = std::make_unique<PrivateSessionBus>();
    if (!m_bus->isValid() || !QDBusConnection::sessionBus().isConnected()) {
        m_error = u"The private session bus could not be started."_s;
        return;
    }
    registerAutomationTypes();
    // Registration, as setup does it.
    QProcess reg;
    reg.start(QStringLiteral(KVRN_PROGRAM_DIR "/kvrneng"), {u"/REGSERVER"_s});
    if (!reg.waitForFinished(30000) || reg.exitCode() != 0
        || !QFile::exists(activationFilePath(ClassName::Engine)))
        m_error
            = u"kvrneng /REGSERVER failed: "_s + QString::fromLocal8Bit(reg.readAllStandardError());
}

RegisteredEngine::~RegisteredEngine() = default;

bool registerProgramOn(const QString &program, const PrivateSessionBus &bus)
{
    QProcess reg;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, bus.dataHome());
    reg.setProcessEnvironment(env);
    reg.start(QStringLiteral(KVRN_PROGRAM_DIR "/") + program, {u"/REGSERVER"_s});
    return reg.waitForFinished(30000) && reg.exitCode() == 0;
}

BusEngineRun::BusEngineRun(const QDBusConnection &bus, Wait wait, PropertyWatch *programWatch)
    : m_bus(bus)
    , m_wait(wait)
    , m_watch(programWatch)
{}

BusEngineRun::~BusEngineRun()
{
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
    m_followed
        = QObject::connect(m_watch, &PropertyWatch::changed, m_watch,
                           [this, path](const QString &changedPath, const QVariantMap &changed) {
                               if (changedPath != path || !changed.contains(u"Processing"_s))
                                   return;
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
    return m_object.set(u"LeftDelimiter"_s, wizard.left, errorText)
           && m_object.set(u"RightDelimiter"_s, wizard.right, errorText)
           && m_object.set(u"Text"_s, wizard.text, errorText)
           && m_object.set(u"Name"_s, wizard.name, errorText)
           && m_object.set(u"UsageNotes"_s, wizard.notes, errorText)
           && (!wizard.compileOnly || m_object.set(u"CompileOnly"_s, true, errorText));
}

bool BusEngineRun::execute(QString &errorText)
{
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
    while (m_object.get(u"Processing"_s, processing, errorText)) {
        if (!processing)
            return true;
        if (deadline.hasExpired()) {
            errorText = u"The run did not end within %1 ms."_s.arg(timeoutMs);
            return false;
        }
        QCoreApplication::processEvents();
    }
    return false;
}

bool BusEngineRun::read(Outcome &outcome, QString &errorText) const
{
    return m_object.get(u"Processing"_s, outcome.processing, errorText)
           && m_object.get(u"ReturnCode"_s, outcome.returnCode, errorText)
           && m_object.get(u"Msg"_s, outcome.msg, errorText)
           && m_object.get(u"ErrorOffset"_s, outcome.errorOffset, errorText)
           && m_object.get(u"ErrorLength"_s, outcome.errorLength, errorText)
           && m_object.get(u"Result"_s, outcome.result, errorText);
}

namespace {

template<typename T>
std::optional<T> announcedValue(const QVariantMap &values, const QString &name)
{
    const auto it = values.constFind(name);
    return it == values.cend() ? std::nullopt : std::optional<T>(it->value<T>());
}

} // namespace

BusEngineRun::Announced BusEngineRun::announced() const
{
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
    return create(errorText) && setWizard(wizard, errorText) && execute(errorText)
           && waitForEnd(timeoutMs, errorText) && read(outcome, errorText);
}

#include "busengine.h"

#include "automation/classnames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

BusEngineRun::BusEngineRun(const QDBusConnection &bus)
    : m_bus(bus)
{}

bool BusEngineRun::create(QString &errorText)
{
    if (!AutomationObject::create(ClassName::Engine, m_object, errorText, m_bus))
        return false;
    m_watch = std::make_unique<PropertyWatch>(m_object.ref(), ClassName::Engine, m_bus);
    QObject::connect(
        m_watch.get(), &PropertyWatch::changed, m_watch.get(), [this](const QVariantMap &changed) {
            if (changed.contains(u"Processing"_s) && !changed.value(u"Processing"_s).toBool())
                m_endAnnounced = true;
        });
    if (!m_watch->isValid()) {
        errorText = u"Unable to subscribe to the engine's announcements."_s;
        return false;
    }
    return m_watch->load(errorText);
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
    m_endAnnounced = false;
    return m_object.call(u"Execute"_s, {QVariant::fromValue(m_object.ref())}, nullptr, errorText);
}

bool BusEngineRun::waitForEnd(int timeoutMs, QString &errorText)
{
    if (m_watch->waitFor([this](const PropertyWatch &) { return m_endAnnounced; }, timeoutMs))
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

BusEngineRun::Outcome BusEngineRun::announced() const
{
    Outcome outcome;
    outcome.processing = m_watch->value(u"Processing"_s).toBool();
    outcome.returnCode = m_watch->value(u"ReturnCode"_s).toBool();
    outcome.msg = m_watch->value(u"Msg"_s).toString();
    outcome.errorOffset = m_watch->value(u"ErrorOffset"_s).toInt();
    outcome.errorLength = m_watch->value(u"ErrorLength"_s).toInt();
    outcome.result = m_watch->value(u"Result"_s).toString();
    return outcome;
}

bool BusEngineRun::run(const Wizard &wizard, Outcome &outcome, QString &errorText, int timeoutMs)
{
    return create(errorText) && setWizard(wizard, errorText) && execute(errorText)
           && waitForEnd(timeoutMs, errorText) && read(outcome, errorText);
}

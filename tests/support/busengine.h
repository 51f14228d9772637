#pragma once

#include "automation/automationclient.h"
#include "automation/propertywatch.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

// One engine run driven over the bus as a client drives it: CreateObject, the text-mode
// properties in the editor's order, Execute with the object's own reference, then the end of
// the run, waited for on PropertiesChanged (or by polling Processing, for comparison).
class BusEngineRun
{
public:
    struct Wizard
    {
        QString text; // as stored, with CR LF
        QString name = QStringLiteral("Test");
        QString notes;
        bool compileOnly = false;
        QString left = QStringLiteral("<");
        QString right = QStringLiteral(">");
    };
    struct Outcome
    {
        bool processing = true;
        bool returnCode = false;
        QString msg;
        qint32 errorOffset = 0;
        qint32 errorLength = 0;
        QString result;
    };

    explicit BusEngineRun(const QDBusConnection &bus = QDBusConnection::sessionBus());

    // Creates the object and subscribes to its announcements.
    bool create(QString &errorText);
    bool setWizard(const Wizard &wizard, QString &errorText);
    bool execute(QString &errorText);
    // Waits until an announcement says Processing is False.
    bool waitForEnd(int timeoutMs, QString &errorText);
    // Waits by reading Processing until it is False.
    bool pollForEnd(int timeoutMs, QString &errorText);
    // Reads the outcome with Get calls.
    bool read(Outcome &outcome, QString &errorText) const;
    // The outcome as announced, without a call.
    Outcome announced() const;

    // create, setWizard, execute, waitForEnd and read in one.
    bool run(const Wizard &wizard, Outcome &outcome, QString &errorText, int timeoutMs = 60000);

    AutomationObject &object() { return m_object; }
    PropertyWatch *watch() const { return m_watch.get(); }
    void release() { m_object.release(); }

private:
    QDBusConnection m_bus;
    AutomationObject m_object;
    std::unique_ptr<PropertyWatch> m_watch;
    bool m_endAnnounced = false;
};

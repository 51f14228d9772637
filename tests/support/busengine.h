#pragma once

#include "privatebus.h"
#include "testcatalog.h"

#include "automation/automationclient.h"
#include "automation/propertywatch.h"
#include "engine/actioncodes.h"

#include <QDBusConnection>
#include <QString>

#include <memory>
#include <optional>

// Registers a program of the program folder ("kvrneng", "kvrnlib") on `bus`, as setup does,
// with /REGSERVER: its activation file goes into the bus's own service folder.
bool registerProgramOn(const QString &program, const PrivateSessionBus &bus);

// Where the tests start the real engine program: a catalog of their own made the current
// one, a private session bus made current, and kvrneng registered on it.
class RegisteredEngine
{
public:
    RegisteredEngine();
    ~RegisteredEngine();

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    PrivateSessionBus &bus() { return *m_bus; }

private:
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<PrivateSessionBus> m_bus;
    QString m_error;
};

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

    // How the client learns of the run's end.
    enum class Wait { Announcement, Polling };

    // With `programWatch`, the run uses that subscription to the announcements of every
    // object of the engine program instead of one of its own.
    explicit BusEngineRun(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                          Wait wait = Wait::Announcement, PropertyWatch *programWatch = nullptr);
    ~BusEngineRun();
    BusEngineRun(const BusEngineRun &) = delete;
    BusEngineRun &operator=(const BusEngineRun &) = delete;

    // Creates the object and, unless polling, follows its announcements (the values start
    // empty and keep what they say).
    bool create(QString &errorText);
    bool setWizard(const Wizard &wizard, QString &errorText);
    bool execute(QString &errorText);
    // What a window of the run does: sets UserAction and calls WizardParse with `step`; also
    // on an engine object that another client made.
    bool act(UserAction::Code action, ScrollAction::Code step, QString &errorText);
    static bool act(const AutomationObject &engine, UserAction::Code action,
                    ScrollAction::Code step, QString &errorText);
    // Waits until the run has finished: until an announcement says Processing is False (after
    // reading Processing once when no start was announced: at once for a run that never
    // started), or by reading Processing until it is False.
    bool waitForEnd(int timeoutMs, QString &errorText);
    // Reads the outcome with Get calls.
    bool read(Outcome &outcome, QString &errorText) const;
    // The outcome as announced, without a call: a value never announced (one that never
    // changed from its value at creation) is empty.
    struct Announced
    {
        std::optional<bool> processing;
        std::optional<bool> returnCode;
        std::optional<QString> msg;
        std::optional<qint32> errorOffset;
        std::optional<qint32> errorLength;
        std::optional<QString> result;
    };
    Announced announced() const;

    // create, setWizard, execute, waitForEnd and read in one.
    bool run(const Wizard &wizard, Outcome &outcome, QString &errorText, int timeoutMs = 60000);

    AutomationObject &object() { return m_object; }
    PropertyWatch *watch() const { return m_watch; }
    void release() { m_object.release(); }

private:
    bool pollForEnd(int timeoutMs, QString &errorText);

    QDBusConnection m_bus;
    Wait m_wait;
    AutomationObject m_object;
    std::unique_ptr<PropertyWatch> m_ownWatch;
    PropertyWatch *m_watch = nullptr;
    QMetaObject::Connection m_followed;
    bool m_startAnnounced = false;
    bool m_endAnnounced = false;
};

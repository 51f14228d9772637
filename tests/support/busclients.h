#pragma once

#include "automation/automationserver.h"
#include "automation/objectref.h"

#include <QDBusConnection>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <memory>

class QObject;
class TestEnvironment;

// A test that is also its own automation client: main() runs the client when the first
// argument is "--client". The client is this test program started again with "--client" and
// `arguments`, its standard output read by the test, its errors in the channel mode given;
// `owner` owns the process.
QProcess *startClientProcess(QObject *owner, const QStringList &arguments,
                             QProcess::ProcessChannelMode channelMode = QProcess::SeparateChannels);
// The same with a job as one compact JSON argument, and the client's errors in the test's own.
QProcess *startJsonClient(QObject *owner, const QJsonObject &job, const QStringList &before = {});
// Ends every client process `owner` has started and deletes them.
void endClients(QObject *owner);

// Waits until no program on `bus` owns `name`; false when one still does after `timeoutMs`.
bool waitForNameGone(const QString &name, int timeoutMs = 10000,
                     const QDBusConnection &bus = QDBusConnection::sessionBus());
// Whether a program on the session bus owns `name`.
bool onTheBus(const QString &name);
// The process of the program that owns `name` on the session bus, 0 when there is none.
qint64 servicePid(const QString &name);
// Calls a method without arguments of a new object of a server program, as a second client
// would, and releases the object.
bool callNew(const QString &className, const QString &method, QString &errorText);
// The process of the program that serves `ref` on `bus`, 0 when there is none.
qint64 servingPid(const ObjectRef &ref, const QDBusConnection &bus = QDBusConnection::sessionBus());

// In a client: a development environment of the client's own on the bus when `wanted`; its
// reference is Nothing otherwise.
class ClientEnvironment
{
public:
    explicit ClientEnvironment(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~ClientEnvironment();

    bool start(bool wanted, QString &errorText);
    TestEnvironment *environment() const { return m_environment.get(); }
    ObjectRef ref() const;

private:
    AutomationServer m_server;
    std::unique_ptr<TestEnvironment> m_environment;
};

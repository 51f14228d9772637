/*
 * Starts copies of the running test program as client processes and asks the bus which names are
 * owned, and by which process. The client processes are children of an owner object, which is how
 * endClients finds them again without a list of its own. ClientEnvironment starts its server first
 * and then builds the environment on it, so its reference stays Nothing until a wanted start has
 * succeeded.
 */
#include "busclients.h"

#include "testenvironment.h"

#include "automation/automationclient.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

QProcess *startClientProcess(QObject *owner, const QStringList &arguments,
                             QProcess::ProcessChannelMode channelMode)
{
    auto *client = new QProcess(owner);
    client->setProcessChannelMode(channelMode);
    client->setReadChannel(QProcess::StandardOutput);
    client->start(QCoreApplication::applicationFilePath(), QStringList{u"--client"_s} + arguments);
    return client;
}

QProcess *startJsonClient(QObject *owner, const QJsonObject &job, const QStringList &before)
{
    return startClientProcess(
        owner,
        before + QStringList{QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact))},
        QProcess::ForwardedErrorChannel);
}

void endClients(QObject *owner)
{
    // findChildren returns a separate list, so deleting a child inside the loop does not disturb
    // the iteration.
    for (QProcess *client : owner->findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        client->kill();
        client->waitForFinished(10000);
        delete client;
    }
}

bool onTheBus(const QString &name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

qint64 servicePid(const QString &name)
{
    const auto reply = QDBusConnection::sessionBus().interface()->servicePid(name);
    // An error reply, as for a name without an owner, becomes 0.
    return reply.isValid() ? qint64(reply.value()) : 0;
}

bool callNew(const QString &className, const QString &method, QString &errorText)
{
    AutomationObject object;
    if (!AutomationObject::create(className, object, errorText))
        return false;
    const bool ok = object.call(method, {}, nullptr, errorText);
    // Reached after a failed call too, so the new object is released either way.
    object.release();
    return ok;
}

bool waitForNameGone(const QString &name, int timeoutMs, const QDBusConnection &bus)
{
    return QTest::qWaitFor([&] { return !bus.interface()->isServiceRegistered(name).value(); },
                           timeoutMs);
}

qint64 servingPid(const ObjectRef &ref, const QDBusConnection &bus)
{
    if (ref.isNothing())
        return 0;
    // An error reply yields a default value, here 0.
    return bus.interface()->servicePid(ref.service).value();
}

ClientEnvironment::ClientEnvironment(const QDBusConnection &bus)
    : m_server(bus)
{}

// Defined here because unique_ptr needs the complete TestEnvironment to delete it, and the header
// only declares that class.
ClientEnvironment::~ClientEnvironment() = default;

bool ClientEnvironment::start(bool wanted, QString &errorText)
{
    if (!wanted)
        return true;
    if (!m_server.start(errorText))
        return false;
    // The member is declared after m_server and so destroyed before it, while the server it was
    // built on still exists.
    m_environment = std::make_unique<TestEnvironment>(m_server);
    return true;
}

ObjectRef ClientEnvironment::ref() const
{
    return m_environment ? m_environment->ref() : ObjectRef();
}

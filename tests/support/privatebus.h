#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of a test's own: a dbus-daemon whose only service folder is a private
// one, which is also $XDG_DATA_HOME for the servers it starts. Made current for the process
// (DBUS_SESSION_BUS_ADDRESS) unless `makeCurrent` is false; must be made before the process
// first uses the session bus. The daemon ends with the object, and with it every server it
// started.
class PrivateSessionBus
{
public:
    // The daemon's limits: its own defaults (messages up to 32 MiB), or those of a desktop
    // session bus, which lets a message and a connection's queues grow to nearly 1 GB.
    enum class Limits { Daemon, LargeMessages };

    explicit PrivateSessionBus(bool makeCurrent = true, Limits limits = Limits::Daemon);
    ~PrivateSessionBus();

    bool isValid() const { return m_valid; }
    QString address() const { return m_address; }
    QString dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
    // Ends the daemon now.
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    bool m_valid = false;
};

// Whether a process is still running (not a zombie).
bool processAlive(qint64 pid);

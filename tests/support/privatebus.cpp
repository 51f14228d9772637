/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon on it and, on request,
 * points this process's environment at the new bus. The constructor must keep its order:
 * configuration file, daemon environment, start, socket check, and last the process's own
 * variables. An early return leaves the object invalid and the process environment untouched.
 */
#include "privatebus.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

// An empty result puts no limit elements into the configuration, so the daemon's built-in limits
// apply.
QString limitsConfig(PrivateSessionBus::Limits limits)
{
    if (limits == PrivateSessionBus::Limits::Daemon)
        return {};
    QString text;
    for (const char *name : {"max_incoming_bytes", "max_outgoing_bytes", "max_message_size"})
        text += u"  <limit name=\"%1\">1000000000</limit>\n"_s.arg(QLatin1StringView(name));
    return text;
}

} // namespace

PrivateSessionBus::PrivateSessionBus(bool makeCurrent, Limits limits)
{
    const QString socket = m_dir.filePath(u"bus"_s);
    m_address = u"unix:path="_s + socket;
    QDir().mkpath(dataHome() + u"/dbus-1/services"_s);
    const QString config = m_dir.filePath(u"session.conf"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n  <type>session</type>\n  <keep_umask/>\n"
                   "  <listen>unix:path=%1</listen>\n  <servicedir>%2</servicedir>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                   "  </policy>\n%3</busconfig>\n")
                   .arg(socket, dataHome() + u"/dbus-1/services"_s, limitsConfig(limits))
                   .toUtf8());
    // Closing flushes the buffered text, so the daemon started below reads a complete file.
    file.close();

    // The servers the daemon starts inherit its environment: this bus, this data folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    env.insert(u"XDG_DATA_HOME"_s, dataHome());
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes takes its bus with it, and with the bus the servers on it, so that
    // nothing is left holding the test's output open.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With --nofork the daemon stays the direct child, so terminate() and the death signal reach
    // it. The address it prints on standard output is the sign of readiness that waitForReadyRead
    // waits for.
    m_daemon.start(u"dbus-daemon"_s,
                   {u"--config-file="_s + config, u"--nofork"_s, u"--print-address=1"_s});
    if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000))
        return;
    m_valid = QFile::exists(socket);
    if (m_valid && makeCurrent) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    }
}

PrivateSessionBus::~PrivateSessionBus()
{
    stop();
}

void PrivateSessionBus::stop()
{
    // A second call ends here, as when the destructor runs after an explicit stop().
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
    }
}

bool processAlive(qint64 pid)
{
    QFile status(u"/proc/%1/stat"_s.arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return false;
    // The state follows the command name in parentheses: Z for a zombie.
    const QByteArray stat = status.readAll();
    // The command name may itself contain a parenthesis, so the last one counts. In "42 (a) b) Z
    // 1" it is at position 8, and the state letter is at position 10, two further on.
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

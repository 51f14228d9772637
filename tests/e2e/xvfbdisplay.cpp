/*
 * Starts the server in the constructor and blocks until it prints its display number, which
 * becomes the name. A failure leaves the name empty and fills the error text. The destructor stops
 * a server still running.
 */
#include "xvfbdisplay.h"

#include <QDeadlineTimer>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

XvfbDisplay::XvfbDisplay()
{
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // Runs in the child before exec and stays in force after it, so the kernel signals the server
    // even when the destructor never runs.
    m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // The server writes the number of the display it took to the descriptor given: its
    // standard output here.
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s,
                               u"0"_s, u"1280x1024x24"_s});
    if (!m_server.waitForStarted(10000)) {
        m_error = u"Xvfb does not start: "_s + m_server.errorString();
        return;
    }
    QByteArray said;
    const QDeadlineTimer deadline(30000);
    // Output can arrive in pieces, "1" and then "2\n" for display 12, so only the line break shows
    // the number is complete.
    while (!said.contains('\n') && m_server.state() == QProcess::Running
           && !deadline.hasExpired()) {
        m_server.waitForReadyRead(int(deadline.remainingTime()));
        said += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    if (!ok) {
        m_error
            = u"Xvfb gave no display: "_s + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = u':' + QString::number(number);
}

XvfbDisplay::~XvfbDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished(10000);
    }
}

/*
 * Runs xdotool as a child process and reduces each run to a success flag and its output. The
 * window lookups read only the output, so a run that times out gives them an empty result; the
 * focus and typing calls read only the flag. Windows are passed around as the id text xdotool
 * printed.
 */
#include "xinput.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

struct Said
{
    bool ok = false;
    QString out;
};

Said xdotool(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(u"xdotool"_s, arguments);
    Said said;
    // False also when xdotool could not be started, not just after 20 seconds; the untouched Said
    // then reports failure with no output.
    if (!process.waitForFinished(20000)) {
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')),
                 qPrintable(process.errorString()));
        process.kill();
        process.waitForFinished(10000);
        return said;
    }
    said.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    said.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return said;
}

} // namespace

namespace XInput {

QStringList windowsOf(qint64 pid, const QString &title)
{
    QStringList arguments{u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                          QString::number(pid)};
    if (!title.isEmpty())
        arguments << u"--name"_s << title;
    // Nothing found is an exit status of 1, and no lines.
    return xdotool(arguments).out.split(u'\n', Qt::SkipEmptyParts);
}

QString windowOf(qint64 pid, const QString &title)
{
    return windowsOf(pid, title).value(0);
}

QString windowTitle(const QString &window)
{
    return xdotool({u"getwindowname"_s, window}).out.trimmed();
}

bool focus(const QString &window)
{
    return !window.isEmpty() && xdotool({u"windowfocus"_s, u"--sync"_s, window}).ok;
}

bool keys(const QStringList &keys)
{
    return xdotool(QStringList{u"key"_s, u"--delay"_s, u"100"_s} + keys).ok;
}

bool type(const QString &text)
{
    return xdotool({u"type"_s, u"--delay"_s, u"50"_s, text}).ok;
}

bool keysOn(const QString &window, const QStringList &keys)
{
    // The keys go to whichever window has the focus, so none are pressed unless focus() succeeded;
    // an empty id stops here too.
    return focus(window) && XInput::keys(keys);
}

} // namespace XInput

#pragma once

#include <QString>
#include <QStringList>

// The user at the X display of DISPLAY, through xdotool: finds the windows programs show,
// gives one the keyboard and types on it. Each call waits for xdotool, within a bound.
namespace XInput {

// The visible windows of process `pid`, those whose title matches the pattern `title` (an
// extended regular expression; empty: any title).
QStringList windowsOf(qint64 pid, const QString &title = QString());
// The first of them; empty when it has none.
QString windowOf(qint64 pid, const QString &title = QString());
QString windowTitle(const QString &window);
// Gives the window the keyboard focus and waits until it has it.
bool focus(const QString &window);
// Presses keys in turn, as xdotool names them ("alt+a", "Return", "q").
bool keys(const QStringList &keys);
// Types a text.
bool type(const QString &text);
// Gives the window the focus, then presses the keys on it.
bool keysOn(const QString &window, const QStringList &keys);

} // namespace XInput

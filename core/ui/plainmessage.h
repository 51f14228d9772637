#pragma once

class QString;
class QWidget;

// The platform's own message box with an OK button and the suite's title, for the few
// messages that are not shown in the suite's message box.
void showPlainMessage(QWidget *owner, const QString &text);

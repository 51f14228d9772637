#pragma once

#include <QList>
#include <QString>

// Button sets of the suite's message box (low three bits of `buttons`) and the default
// button (bits 8 and 9: 0 to 3 from the left).
namespace MessageButtons {
constexpr int OK = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int YesNoYesToAllCancel = 6;
constexpr int ReplaceAppendCancel = 7;
constexpr int Question = 32; // the question icon
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
constexpr int DefaultButton4 = 768;
} // namespace MessageButtons

// Values of the button pressed.
namespace MessageResponse {
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int YesToAll = 8;
constexpr int Replace = 9;
constexpr int Append = 10;
} // namespace MessageResponse

// The buttons of a set, left to right, as caption and value.
struct MessageButton
{
    QString caption;
    int value;
};
QList<MessageButton> messageButtonSet(int buttons);
// The value of the button that Enter presses.
int messageDefaultResponse(int buttons);
// The answer when the box is dismissed without a button (Escape, the window's close): Cancel
// where the set has one, OK where it is the only button, else 0: a button must answer.
int messageDismissResponse(int buttons);

// What shows a message and waits for the answer: the message box window of a program with
// windows, or a test's own answerer.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual int present(const QString &text, int buttons, const QString &title) = 0;
};

// Installs the presenter that ShowMessage uses (nullptr: none). Without one, ShowMessage
// writes the message to standard error and answers with the default button.
void setMessagePresenter(MessagePresenter *presenter);
MessagePresenter *currentMessagePresenter();

QString defaultMessageTitle(); // "Quorvane Tesselo 97"

int ShowMessage(const QString &text, int buttons = 0, const QString &title = QString());

/*
 * Turns a `buttons` number into a row of buttons and gets an answer to a message. ShowMessage
 * passes the request to the installed presenter, or prints it and answers by itself when there is
 * none. The default and dismiss answers are both looked up in messageButtonSet, so the order of
 * its rows decides which button a default position means.
 */
#include "messagebox.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
// Not owned: whoever installs a presenter keeps it alive until another one or nullptr takes its
// place.
MessagePresenter *g_presenter = nullptr;
}

QList<MessageButton> messageButtonSet(int buttons)
{
    using namespace MessageResponse;
    // The mask drops the icon and default button bits: 36, a question with Yes and No, gives 4.
    switch (buttons & 7) {
    case MessageButtons::OKCancel:
        return {{u"OK"_s, OK}, {u"Cancel"_s, Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{u"&Abort"_s, Abort}, {u"&Retry"_s, Retry}, {u"&Ignore"_s, Ignore}};
    case MessageButtons::YesNoCancel:
        return {{u"&Yes"_s, Yes}, {u"&No"_s, No}, {u"Cancel"_s, Cancel}};
    case MessageButtons::YesNo:
        return {{u"&Yes"_s, Yes}, {u"&No"_s, No}};
    case MessageButtons::RetryCancel:
        return {{u"&Retry"_s, Retry}, {u"Cancel"_s, Cancel}};
    case MessageButtons::YesNoYesToAllCancel:
        return {
            {u"&Yes"_s, Yes}, {u"&No"_s, No}, {u"Yes to &All"_s, YesToAll}, {u"Cancel"_s, Cancel}};
    case MessageButtons::ReplaceAppendCancel:
        return {{u"&Replace"_s, Replace}, {u"&Append"_s, Append}, {u"Cancel"_s, Cancel}};
    default:
        return {{u"OK"_s, OK}};
    }
}

int messageDefaultResponse(int buttons)
{
    const QList<MessageButton> set = messageButtonSet(buttons);
    const int index = (buttons >> 8) & 3;
    // A position past the end falls back to the first button: 768 + 4 asks for the fourth of two
    // and gets Yes.
    return set.at(index < set.size() ? index : 0).value;
}

int messageDismissResponse(int buttons)
{
    const QList<MessageButton> set = messageButtonSet(buttons);
    for (const MessageButton &b : set) {
        if (b.value == MessageResponse::Cancel)
            return b.value;
    }
    return set.size() == 1 ? set.first().value : 0;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    g_presenter = presenter;
}

MessagePresenter *currentMessagePresenter()
{
    return g_presenter;
}

QString defaultMessageTitle()
{
    return u"Quorvane Tesselo 97"_s;
}

int ShowMessage(const QString &text, int buttons, const QString &title)
{
    const QString caption = title.isEmpty() ? defaultMessageTitle() : title;
    if (g_presenter)
        return g_presenter->present(text, buttons, caption);
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    return messageDefaultResponse(buttons);
}

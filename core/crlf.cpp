#include "crlf.h"

using namespace Qt::StringLiterals;

QString toWidgetText(const QString &stored)
{
    QString text = stored;
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

namespace {

// Where the first LF without a CR before it stands in `text`, or -1; `before` is the
// character before the text (0 for none).
qsizetype bareLineFeed(QStringView text, qsizetype from, QChar before)
{
    // Each line feed is found by Qt's character search directly: the text of a wizard has
    // one every few dozen characters, and a general search costs more to set up than that.
    const char16_t *chars = text.utf16();
    const char16_t *end = chars + text.size();
    for (const char16_t *at = chars + from; at < end; ++at) {
        at = QtPrivate::qustrchr(QStringView(at, end), u'\n');
        if (at == end)
            break;
        if ((at == chars ? before.unicode() : at[-1]) != u'\r')
            return at - chars;
    }
    return -1;
}

} // namespace

QString toStoredText(const QString &widget)
{
    if (bareLineFeed(widget, 0, QChar()) < 0)
        return widget;
    QString text;
    text.reserve(widget.size() + widget.size() / 16);
    appendStoredText(text, widget);
    return text;
}

void appendStoredText(QString &stored, QStringView widget)
{
    const QChar before = stored.isEmpty() ? QChar() : stored.back();
    qsizetype from = 0; // the start of the run not copied yet
    for (qsizetype at = bareLineFeed(widget, 0, before); at >= 0;
         at = bareLineFeed(widget, at + 1, before)) {
        stored.append(widget.sliced(from, at - from));
        stored.append(u'\r');
        from = at;
    }
    stored.append(widget.sliced(from));
}

qsizetype toStoredPosition(const QString &widgetText, qsizetype widgetPosition)
{
    const qsizetype end = qBound<qsizetype>(0, widgetPosition, widgetText.size());
    return widgetPosition + QStringView(widgetText).left(end).count(u'\n');
}

qsizetype toWidgetPosition(const QString &storedText, qsizetype storedPosition)
{
    const qsizetype end = qBound<qsizetype>(0, storedPosition, storedText.size());
    return storedPosition - QStringView(storedText).left(end).count(u"\r\n"_s);
}

#include "crlf.h"

using namespace Qt::StringLiterals;

QString toWidgetText(const QString &stored)
{
    QString text = stored;
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

QString toStoredText(const QString &widget)
{
    QString text;
    text.reserve(widget.size() + widget.size() / 16);
    for (qsizetype i = 0; i < widget.size(); ++i) {
        if (widget.at(i) == u'\n' && (i == 0 || widget.at(i - 1) != u'\r'))
            text += u'\r';
        text += widget.at(i);
    }
    return text;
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

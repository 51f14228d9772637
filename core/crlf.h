#pragma once

#include <QString>
#include <QStringView>

// Stored texts keep CR LF line breaks; text widgets hold LF. The conversions at the widget's
// edge, and positions mapped across them (a stored position is the widget position plus the
// number of line breaks before it). Positions count from 0 here, as widgets count them.
QString toWidgetText(const QString &stored);
// A text without a bare LF comes back shared, not copied.
QString toStoredText(const QString &widget);
// Appends `widget` to `stored` with a CR before each LF that has none, the last character
// of `stored` counting as the one before the first of `widget`: a text converted piece by
// piece comes out as the whole would.
void appendStoredText(QString &stored, QStringView widget);
qsizetype toStoredPosition(const QString &widgetText, qsizetype widgetPosition);
qsizetype toWidgetPosition(const QString &storedText, qsizetype storedPosition);

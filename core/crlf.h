#pragma once

#include <QString>

// Stored texts keep CR LF line breaks; text widgets hold LF. The conversions at the widget's
// edge, and positions mapped across them (a stored position is the widget position plus the
// number of line breaks before it). Positions count from 0 here, as widgets count them.
QString toWidgetText(const QString &stored);
QString toStoredText(const QString &widget);
qsizetype toStoredPosition(const QString &widgetText, qsizetype widgetPosition);
qsizetype toWidgetPosition(const QString &storedText, qsizetype storedPosition);

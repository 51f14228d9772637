#pragma once

#include "core/ui/twips.h"

#include <QFont>
#include <QLabel>
#include <QString>

// The font the suite's dialogs are designed in, at `points`.
inline QFont designFont(qreal points = 8.25)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    return font;
}

// A label at its design place whose access key moves the focus to `buddy`.
inline QLabel *placeLabel(const QString &caption, QWidget *parent, const QString &name, QRect where,
                          QWidget *buddy)
{
    auto *label = place(new QLabel(caption, parent), name, where);
    label->setBuddy(buddy);
    return label;
}

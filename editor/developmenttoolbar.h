#pragma once

#include <QList>
#include <QString>

// One button of the development window's toolbar: its picture (the pressed face is the picture
// id + 100), its group, its tip and the command it runs.
struct DevToolbarEntry
{
    qint16 pictureId = 0;
    qint16 group = 0;
    QString tip;
    qint16 menuId = 0;
};

// The eleven buttons, left to right.
const QList<DevToolbarEntry> &developmentToolbar();

// The command of the button with this picture; 0 for a picture of no button.
qint16 menuIdForPicture(qint16 pictureId);

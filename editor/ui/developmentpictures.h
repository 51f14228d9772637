#pragma once

#include <QIcon>

// The faces of the development window's toolbar buttons, drawn in code, by picture id
// (101 to 117; the toolbar draws the pressed face from the same picture). A null icon for an
// id that has no face.
QIcon developmentPicture(qint16 pictureId);

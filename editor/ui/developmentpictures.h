#pragma once

#include <QIcon>

// The face of an editor toolbar picture id (101 to 117); a null icon for an id without one.
QIcon developmentPicture(qint16 pictureId);

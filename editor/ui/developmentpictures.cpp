/*
 * Maps picture ids to toolbar faces through one switch; an id without a case, such as 107 or 116,
 * falls to the default.
 */
#include "developmentpictures.h"

#include "core/ui/toolbarfaces.h"

QIcon developmentPicture(qint16 pictureId)
{
    switch (pictureId) {
    case 102:
        return toolbarFace(ToolbarFace::Open);
    case 103:
        return toolbarFace(ToolbarFace::Execute);
    case 104:
        return toolbarFace(ToolbarFace::Cut);
    case 105:
        return toolbarFace(ToolbarFace::Copy);
    case 106:
        return toolbarFace(ToolbarFace::Paste);
    case 108:
        return toolbarFace(ToolbarFace::Properties);
    case 112:
        return toolbarFace(ToolbarFace::Save);
    case 113:
        return toolbarFace(ToolbarFace::Print);
    case 114:
        return toolbarFace(ToolbarFace::New);
    case 115:
        return toolbarFace(ToolbarFace::Find);
    case 117:
        return toolbarFace(ToolbarFace::Append);
    default:
        // QIcon::isNull() is how a caller can tell that the id has no face.
        return QIcon();
    }
}

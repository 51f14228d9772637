/*
 * Holds the toolbar as one fixed table and finds a button's command by its picture. The commands
 * are the DevCommand ids that the menus use.
 */
#include "developmenttoolbar.h"

#include "developmentmenus.h"

using namespace Qt::StringLiterals;

const QList<DevToolbarEntry> &developmentToolbar()
{
    // Picture ids must stay distinct, because the lookup stops at the first match.
    static const QList<DevToolbarEntry> buttons = {
        {114, 1, u"New Wizard"_s, DevCommand::New},
        {102, 1, u"Open Wizard"_s, DevCommand::Open},
        {112, 1, u"Save Wizard"_s, DevCommand::Save},
        {103, 2, u"Execute Wizard"_s, DevCommand::Start},
        {113, 3, u"Print Wizard"_s, DevCommand::Print},
        {115, 4, u"Find"_s, DevCommand::Find},
        {104, 5, u"Cut"_s, DevCommand::Cut},
        {105, 5, u"Copy"_s, DevCommand::Copy},
        {117, 5, u"Append"_s, DevCommand::Append},
        {106, 5, u"Paste"_s, DevCommand::Paste},
        {108, 6, u"Properties"_s, DevCommand::Properties},
    };
    return buttons;
}

qint16 menuIdForPicture(qint16 pictureId)
{
    // Picture 103 gives Start (501); its pressed face, 203, is not in the table and gives None.
    for (const DevToolbarEntry &button : developmentToolbar()) {
        if (button.pictureId == pictureId)
            return button.menuId;
    }
    return DevCommand::None;
}

// The development window's Code Blocks command.

#include "frmcreatewiz.h"

#include "frmcodeblocklist.h"

#include "core/mousepointer.h"
#include "core/ui/textboxes.h"

frmCreateWiz::Outcome frmCreateWiz::codeBlocks()
{
    frmCodeBlockList list(this);
    CenterForm(this, &list);
    setMousePointer(MousePointer::Default); // the dialog is the user's to work in
    list.exec();
    return {};
}

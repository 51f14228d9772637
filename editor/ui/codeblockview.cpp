/*
 * Runs the detail dialog for a stored name and returns once it closes.
 */
#include "codeblockview.h"

#include "frmcodeblockdtl.h"

#include "core/ui/textboxes.h"

void showCodeBlock(QWidget *owner, const QString &name)
{
    frmCodeBlockDtl detail(owner);
    detail.CodeBlockName = name;
    detail.ModeNew = false;
    CenterForm(owner, &detail);
    detail.exec();
}

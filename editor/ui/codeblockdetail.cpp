#include "codeblockdetail.h"

void showCodeBlock(QWidget *owner, const QString &name)
{
    // The code block detail dialog takes over from here once it exists.
    Q_UNUSED(owner)
    Q_UNUSED(name)
}

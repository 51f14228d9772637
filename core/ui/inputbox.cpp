/*
 * Asks for one line of text in a modal dialog and reports by its return value whether the user
 * confirmed it.
 */
#include "inputbox.h"

#include "textboxes.h"

#include "core/crlf.h"

#include <QInputDialog>

using namespace Qt::StringLiterals;

bool InputBox(QWidget *owner, const QString &prompt, const QString &title,
              const QString &defaultAnswer, QString &answer)
{
    QInputDialog dialog(owner);
    dialog.setObjectName(u"InputBox"_s);
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(toWidgetText(prompt));
    dialog.setTextValue(defaultAnswer);
    dialog.adjustSize();
    CenterForm(owner, &dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written on OK alone, so after a cancel the caller's variable keeps its old value. An empty
    // answer confirmed with OK still returns true.
    answer = dialog.textValue();
    return true;
}

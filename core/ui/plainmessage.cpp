#include "plainmessage.h"

#include "core/messagebox.h"

#include <QMessageBox>

void showPlainMessage(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, defaultMessageTitle(), text, QMessageBox::Ok, owner);
    box.exec();
}

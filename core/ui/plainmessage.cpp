/*
 * Shows modal message boxes with no icon and a lone OK button, and waits until they are closed.
 */
#include "plainmessage.h"

#include "core/messagebox.h"

#include <QApplication>
#include <QMessageBox>

void showPlainMessage(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, defaultMessageTitle(), text, QMessageBox::Ok, owner);
    box.exec();
}

int PlainMessagePresenter::present(const QString &text, int /*buttons*/, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? defaultMessageTitle() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
    // The answer is OK however the box was closed, as the requested buttons are ignored.
    return MessageResponse::OK;
}

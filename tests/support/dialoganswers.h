#pragma once

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <functional>

// Answers the modal dialogs that the code under test opens, as a user would: each dialog is
// handed to `answer` from inside its own event loop, and `answer` closes it. `shown` lists
// the class of every dialog that came up, so that a test sees any question it did not expect
// (one left open by `answer` is cancelled).
class DialogAnswers : public QObject
{
public:
    explicit DialogAnswers(std::function<void(QDialog &)> answer)
        : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }

    QStringList shown;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            shown.append(QString::fromLatin1(dialog->metaObject()->className()));
            QMetaObject::invokeMethod(
                this,
                [this, dialog = QPointer<QDialog>(dialog)] {
                    if (!dialog || !dialog->isVisible())
                        return;
                    m_answer(*dialog);
                    if (dialog && dialog->isVisible())
                        dialog->reject();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QDialog &)> m_answer;
};

// The file a file dialog shows chosen: its folder with the name in its name box. Empty for any
// other dialog.
inline QString shownFile(QDialog &dialog)
{
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    return files ? files->selectedFiles().value(0) : QString();
}

// Chooses `path` in a file dialog, as typed into its name box, and presses its OK button.
inline void chooseFile(QDialog &dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    if (!files)
        return;
    files->selectFile(path);
    // A dialog that has read its folder by then may keep its own choice: the name is typed.
    auto *nameBox = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (nameBox && files->selectedFiles().value(0) != path)
        nameBox->setText(QFileInfo(path).fileName());
    const auto *buttons = files->findChild<QDialogButtonBox *>();
    for (QAbstractButton *button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->click();
    }
}

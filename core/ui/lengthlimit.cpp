/*
 * Cuts a box back to its limit whenever its text changes.
 */
#include "lengthlimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

void limitLength(QPlainTextEdit *box, int maxLength)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        // The count includes the document's closing paragraph separator, hence the -1.
        const int length = box->document()->characterCount() - 1;
        if (length <= maxLength)
            return;
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::End);
        // With 12 characters and a limit of 10 this selects the last 2.
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, length - maxLength);
        c.removeSelectedText();
    });
}

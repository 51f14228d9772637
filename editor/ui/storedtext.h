#pragma once

#include "core/crlf.h"
#include "core/ui/textboxes.h"
#include "editor/edittext.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

// A text area's text as stored (CR LF line breaks), with positions of its document mapped to
// it and back.
struct StoredText
{
    explicit StoredText(QTextDocument *document)
        : document(document)
        , widget(boxText(document))
        , stored(toStoredText(widget))
    {}
    qsizetype at(int documentPosition) const
    {
        return toStoredPosition(widget, textPosition(document, documentPosition));
    }
    int documentPosition(qsizetype position) const
    {
        return boxPosition(document, toWidgetPosition(stored, position));
    }
    // The selection of a cursor of the document, in the stored text.
    TextRange range(const QTextCursor &cursor) const
    {
        const qsizetype start = at(cursor.selectionStart());
        return {start, at(cursor.selectionEnd()) - start};
    }
    // A cursor of the document selecting `range` of the stored text.
    QTextCursor cursor(TextRange range) const
    {
        QTextCursor c(document);
        c.setPosition(documentPosition(range.start));
        c.setPosition(documentPosition(range.start + range.length), QTextCursor::KeepAnchor);
        return c;
    }

    QTextDocument *document;
    QString widget;
    QString stored;
};

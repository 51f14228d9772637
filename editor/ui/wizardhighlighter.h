#pragma once

#include "editor/wizardcolouring.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QSyntaxHighlighter>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// Colours the wizard text of a document by the wizard's delimiters, as the engine reads each
// line (see colourLine); the text itself is untouched. A long line that a WizardTextBox holds
// in several blocks is coloured as the one line it is, an item across a break included; a
// line of more than 16,384 characters is shown plain, so that typing in it stays quick.
//
// An edit re-colours its own line only: the blocks it touched, then those of the line's other
// blocks whose colours it changed. Nothing carries over from one line to the next, so a
// block's state only says whether its line goes on in the next block (1) or ends (0).
class WizardHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Colours `document`, which owns the highlighter, with the delimiters < and > from the
    // next turn of the event loop, or at once with those of setDelimiters.
    explicit WizardHighlighter(QTextDocument *document);
    ~WizardHighlighter() override;

    // Colours the whole text again by these delimiters; an empty left delimiter (a plain-text
    // wizard) takes every colour away.
    void setDelimiters(const QString &left, const QString &right);
    QString leftDelimiter() const { return m_left; }
    QString rightDelimiter() const { return m_right; }

    // How each kind of text is shown: readable colours on a white background.
    static QTextCharFormat formatOf(ColourKind kind);

protected:
    void highlightBlock(const QString &text) override;

private:
    // The last line coloured that stands in several blocks.
    struct Line
    {
        int firstBlock = -1;
        QList<qsizetype> blockStarts; // where each of its blocks starts in the line
        QList<ColourSpan> spans;
    };

    void attach();
    void recolourAll();
    // The spans of the long line that `block` is part of, and where the block starts in it.
    const QList<ColourSpan> &lineSpans(const QTextBlock &block, qsizetype &start);
    void contentsChanging(int from, int removed, int added);
    void recolourRestOfLines();
    void recolourIfChanged(const QTextBlock &block);

    QPointer<QTextDocument> m_document;
    QString m_left = QStringLiteral("<");
    QString m_right = QStringLiteral(">");
    bool m_attached = false;
    Line m_line;
    // The blocks an edit touched (positions from, to), whose lines still have blocks to see.
    int m_changedFrom = -1;
    int m_changedTo = -1;
};

/*
 * Turns the results of a background check into a wavy underline in the wizard's text area and a
 * message in its status bar. Document edits notify the LiveCheck, which gets its text and
 * delimiters through the input callback; each result it signals goes to show, which rebuilds the
 * mark from nothing. Window, text area and label are held in QPointers, so a result that arrives
 * after one is destroyed meets null.
 */
#include "livecheckmark.h"

#include "frmcreatewiz.h"

#include "core/crlf.h"
#include "core/ui/textboxes.h"
#include "editor/developmentmenus.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

using namespace Qt::StringLiterals;

LiveCheckMark::LiveCheckMark(frmCreateWiz *window)
    : QObject(window)
    , m_window(window)
    , m_text(window->txtWizard())
    , m_status(window->findChild<QLabel *>(u"StatusBar"_s))
    , m_check([this] { return input(); })
{
    setObjectName(u"LiveCheck"_s);
    connect(m_text->document(), &QTextDocument::contentsChange, &m_check, &LiveCheck::changed);
    connect(&m_check, &LiveCheck::checked, this, &LiveCheckMark::show);
}

std::optional<LiveCheckInput> LiveCheckMark::input() const
{
    if (!m_window || !m_text || m_window->executing())
        return std::nullopt;
    const WizardRecord &wizard = m_window->wizard();
    // The text a run would be handed.
    return LiveCheckInput{m_window->capturedText(), wizard.LeftDelimiter, wizard.RightDelimiter,
                          wizard.Name, wizard.Help};
}

void LiveCheckMark::show(const LiveCheckResult &result)
{
    if (!m_text)
        return;
    m_result = result;
    QTextDocument *document = m_text->document();
    m_mark = QTextCursor();
    QList<QTextEdit::ExtraSelection> selections;
    if (!result.ok && result.hasSpan) {
        qsizetype start = result.start;
        qsizetype end = result.start + result.length;
        // With the text "abc", an empty span at 3 becomes 2 to 3 and one at 0 becomes 0 to 1; in
        // an empty text both ends stay 0 and the selection is empty.
        if (start == end) { // nothing to underline: the character next to it
            const qsizetype size = boxText(document).size();
            if (start > 0)
                --start;
            else if (end < size)
                ++end;
        }
        m_mark = QTextCursor(document);
        m_mark.setPosition(boxPosition(document, start));
        m_mark.setPosition(boxPosition(document, end), QTextCursor::KeepAnchor);
        QTextEdit::ExtraSelection selection;
        selection.cursor = m_mark;
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(Qt::red);
        selections.append(selection);
    }
    // Also reached with an empty list, which is what removes the previous underline.
    m_text->setExtraSelections(selections);
    setStatus(result.ok ? idleStatusText() : result.message);
    Q_EMIT shown();
}

void LiveCheckMark::setStatus(const QString &text)
{
    if (!m_status)
        return;
    // A command's own status text stays until the command writes its last.
    const QString current = m_status->text();
    // Text from elsewhere blocks the write: the new message is dropped, not queued, and
    // m_shownMessage keeps its old value.
    if (current != idleStatusText() && current != initialStatusText() && current != m_shownMessage)
        return;
    m_status->setText(text);
    m_shownMessage = text;
}

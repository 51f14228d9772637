/*
 * Searches and replaces in the text area of the development window, through one dialog that serves
 * as Replace or, with ReplaceMode false, as a smaller Find. The constructor lays out the Replace
 * form; the first show reads the remembered entries and rearranges the controls for Find, so
 * Parent and ReplaceMode have to be set before it. A button press goes through press(), which
 * reads the boxes and runs a search step, a replacement or both. Positions are counted in the
 * stored text, and StoredText converts them to and from cursors of the text area. Closing ends in
 * unload(), which saves the entries and deletes the dialog, so it must live on the heap.
 */
#include "frmfindreplace.h"

#include "frmcreatewiz.h"
#include "storedtext.h"

#include "core/messagebox.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "editor/findsettings.h"
#include "editor/textsearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Twips of the controls that move in the Find dialog.
constexpr int ReplaceTop = 690;
// Cancel also moves up to this row in the Find dialog, where the Replace button is hidden.
constexpr int ReplaceButtonTop = 585;

} // namespace

frmFindReplace::frmFindReplace(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmFindReplace"_s);
    setWindowTitle(u"Replace"_s);
    setFont(designFont());
    setModal(false);
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    m_find = place(new QLineEdit(this), u"txtFind"_s, twipsRect(1560, 165, 3000, 330));
    placeLabel(u"&Find What"_s, this, u"lblFind"_s, twipsRect(240, 210, 1260, 255), m_find);
    m_replace = place(new QLineEdit(this), u"txtReplace"_s, twipsRect(1560, ReplaceTop, 3000, 330));
    m_replaceLabel = placeLabel(u"Re&place With"_s, this, u"lblReplace"_s,
                                twipsRect(240, 735, 1260, 255), m_replace);
    m_matchCase = place(new QCheckBox(u"Match Case"_s, this), u"chkMatchCase"_s,
                        twipsRect(270, FindHeight, 1695, 255));
    // The rows stand in the order of the Action enum, because the index i is used as the Action of
    // the button.
    const struct
    {
        QString caption;
        int top;
    } actions[] = {{u"Find &Next"_s, 165},
                   {u"&Replace"_s, ReplaceButtonTop},
                   {u"Replace & All"_s, 1020},
                   {u"Cancel"_s, 1455}};
    for (int i = 0; i < 4; ++i) {
        m_action[i] = place(new QPushButton(actions[i].caption, this), u"cmdAction(%1)"_s.arg(i),
                            twipsRect(5070, actions[i].top, 1230, 315));
        connect(m_action[i], &QPushButton::clicked, this, [this, i] {
            if (i == Cancel)
                reject();
            else
                press(Action(i));
        });
    }
    m_action[FindNext]->setDefault(true);
    installHelpKey(this);
}

QString frmFindReplace::searchText() const
{
    return m_find->text();
}

bool frmFindReplace::matchCase() const
{
    return m_matchCase->isChecked();
}

void frmFindReplace::CloseWindow()
{
    reject();
}

void frmFindReplace::showEvent(QShowEvent *event)
{
    // A dialog can be shown more than once; a second load() would overwrite what the user has
    // typed.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(event);
}

void frmFindReplace::load()
{
    const FindSettings remembered = readFindSettings();
    m_matchCase->setChecked(remembered.caseSensitive);
    m_find->setText(remembered.findString);
    m_replace->setText(remembered.replaceString);
    if (Parent)
        Parent->setFindOpen(true);
    if (ReplaceMode) {
        setWindowTitle(u"Replace"_s);
        setHelpContext(this, ReplaceHelpContext);
        return;
    }
    // The Find layout closes the gap left by the hidden replace controls: Match Case goes from
    // 1365 up to 690 twips and Cancel from 1455 to 585, so both end above the new height of 1365.
    setFixedHeight(twipsToPixels(FindHeight));
    m_replace->hide();
    m_replaceLabel->hide();
    m_matchCase->move(m_matchCase->x(), twipsToPixels(ReplaceTop));
    m_action[Replace]->hide();
    m_action[ReplaceAll]->hide();
    m_action[Cancel]->move(m_action[Cancel]->x(), twipsToPixels(ReplaceButtonTop));
    setWindowTitle(u"Find"_s);
    setHelpContext(this, FindHelpContext);
}

void frmFindReplace::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation too, hence the second test. Selecting the whole search
    // text lets the user type a new one over it at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_find->selectAll();
}

void frmFindReplace::reject()
{
    unload();
    QDialog::reject();
}

void frmFindReplace::closeEvent(QCloseEvent *event)
{
    unload();
    QDialog::closeEvent(event);
}

// Runs once, although a close gets here twice: QDialog::closeEvent() calls reject() on a visible
// dialog. Clearing Parent makes a press() that is still under way stop at its next test. A dialog
// that was never loaded saves nothing, since its empty boxes would replace the remembered entries.
// deleteLater() is needed because the call can come from the dialog's own button or event handler.
void frmFindReplace::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (Parent)
        Parent->setFindOpen(false);
    Parent = nullptr;
    if (m_loaded)
        saveFindSettings({m_find->text(), m_matchCase->isChecked(), m_replace->text()});
    deleteLater();
}

void frmFindReplace::press(Action action)
{
    if (m_busy || !Parent) // a press while a message of the previous one is up
        return;
    m_busy = true;
    // The dialog can be closed and deleted while a message is up, so members are touched
    // afterwards only if self still holds.
    const QPointer<frmFindReplace> self(this);
    // The text area is locked while a wizard of the window runs: a search would move its
    // selection and a replacement change the text the engine was given.
    if (Parent->refusedWhileExecuting()) {
        if (self)
            m_busy = false;
        return;
    }
    QPlainTextEdit *box = Parent->txtWizard();
    {
        // The selection is set only if the start position really changes. Each later step makes
        // its own StoredText, because a replacement changes the text in which these positions were
        // counted.
        const StoredText text(box->document());
        const TextRange selection = text.range(box->textCursor());
        const TextRange from = fromStartWhenAtEnd(text.stored, selection);
        if (from.start != selection.start || from.length != selection.length)
            select(from);
    }
    const QString search = m_find->text();
    const QString replacement = m_replace->text();
    const bool caseRule = m_matchCase->isChecked();
    if (!search.isEmpty()) {
        switch (action) {
        case FindNext:
            findStep(search, caseRule);
            break;
        // The search follows whether or not anything was replaced. With no match selected, the
        // first press just finds one; the next press replaces it and goes on to the following
        // match.
        case Replace:
            replaceSelection(search, replacement, caseRule);
            if (self && Parent)
                findStep(search, caseRule);
            break;
        case ReplaceAll:
            replaceAll(search, replacement, caseRule);
            break;
        case Cancel:
            break;
        }
    }
    if (self)
        m_busy = false;
}

void frmFindReplace::select(TextRange range)
{
    QPlainTextEdit *box = Parent->txtWizard();
    const StoredText text(box->document());
    box->setTextCursor(text.cursor(range));
    box->ensureCursorVisible();
}

// Replaces the selection only if it equals the search text under the case rule, so a selection the
// user made elsewhere is left alone. textCursor() returns a copy, which is set back after the
// insertion so that findStep() goes on from there.
bool frmFindReplace::replaceSelection(const QString &search, const QString &replacement,
                                      bool matchCase)
{
    QPlainTextEdit *box = Parent->txtWizard();
    const StoredText text(box->document());
    const TextRange selection = text.range(box->textCursor());
    if (!sameText(text.stored.mid(selection.start, selection.length), search, matchCase))
        return false;
    QTextCursor cursor = box->textCursor();
    insertBoxText(cursor, replacement);
    box->setTextCursor(cursor);
    return true;
}

bool frmFindReplace::findStep(const QString &search, bool matchCase)
{
    QPlainTextEdit *box = Parent->txtWizard();
    const StoredText text(box->document());
    const FindStep step = findAfter(text.stored, text.range(box->textCursor()), search, matchCase);
    if (step.end != FindEnd::Found)
        return reportEnd(step);
    select(step.selection);
    box->setFocus();
    // Comes after select(), which may scroll the text area and so change where the caret is on the
    // screen.
    keepClearOfCaret();
    m_find->setFocus();
    return true;
}

void frmFindReplace::replaceAll(const QString &search, const QString &replacement, bool matchCase)
{
    QPlainTextEdit *box = Parent->txtWizard();
    const StoredText before(box->document());
    const ReplaceAllResult result = ::replaceAll(before.stored, before.range(box->textCursor()),
                                                 search, replacement, matchCase);
    // One edit from the first replacement to the end of the last: one undo takes them all
    // back, and the text area lays out that stretch once.
    if (!result.replaced.isEmpty()) {
        // The ranges are positions in the old text, in ascending order. Replacing "a" by "xyz" in
        // "a b a" gives ranges at 0 and 4: span is 4 + 1 - 0 = 5, growth is 2 * (3 - 1) = 4, and
        // the 9 characters "xyz b xyz" take the place of the 5 old ones. The text before the first
        // match is unchanged, so first.start fits both texts.
        const TextRange &first = result.replaced.first();
        const TextRange &last = result.replaced.last();
        const qsizetype span = last.start + last.length - first.start;
        const qsizetype growth
            = qsizetype(result.replaced.size()) * (replacement.size() - search.size());
        QTextCursor edit = before.cursor({first.start, span});
        insertBoxText(edit, result.text.mid(first.start, span + growth));
    }
    // This range belongs to the new text, so it can be selected only after the edit.
    select(result.selection);
    reportEnd({result.end, result.selection});
}

bool frmFindReplace::reportEnd(const FindStep &step)
{
    switch (step.end) {
    case FindEnd::Found:
        return true;
    case FindEnd::NothingLeft:
        ShowMessage(u"End of Wizard"_s);
        break;
    case FindEnd::NotFound:
        ShowMessage(u"String not found"_s, MessageButtons::OK, windowTitle());
        break;
    case FindEnd::EndOfText:
        // The selection moves before the message, so the text area already shows the end position
        // while the user reads it.
        select(step.selection);
        ShowMessage(u"End of Wizard"_s, MessageButtons::OK, windowTitle());
        break;
    }
    return false;
}

// Moves the dialog up when the caret lies under it or within CaretMargin above or to the right of
// it. The shift puts the bottom edge of the frame at the caret's top: with the frame at 300, a
// height of 120 and the caret at 350, it moves up by 70 to 230, and 230 + 120 is 350.
void frmFindReplace::keepClearOfCaret()
{
    QPlainTextEdit *box = Parent->txtWizard();
    const QPoint caret = box->viewport()->mapToGlobal(box->cursorRect().topLeft());
    const QRect frame = frameGeometry();
    const QRect zone(frame.left(), frame.top() - CaretMargin, frame.width() + CaretMargin,
                     frame.height() + CaretMargin);
    if (zone.contains(caret))
        move(x(), y() - (frame.top() + frame.height() - caret.y()));
}

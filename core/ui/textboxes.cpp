/*
 * Gives text boxes insert and overwrite typing, keeps very long lines workable by storing them as
 * marked segments, and looks after window placement, fonts and the wait cursor. Loaded and pasted
 * text enters a document through insertBoxText, which cuts long lines, and is read back through
 * joinSegments, which drops the breaks again; both go by one block format property. In a box wired
 * by attachEditKeys, a key press first updates the shift state and typing mode, then reaches
 * EditKeyPress, which depends on them. Unless used up there, it goes on to the box, where
 * WizardTextBox steps over segment breaks.
 */
#include "textboxes.h"

#include "core/appinit.h"
#include "core/insertmode.h"
#include "core/settings.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Written by InsOvrKeyDown and read by EditKeyPress. One value serves all boxes, so it is only
// right if InsOvrKeyDown has run for the same key first.
int g_lastShift = 0;

// The block format property that marks a segment continuing the line of the block before.
constexpr int ContinuesLine = QTextFormat::UserProperty + 0x4b52;

// The document property of the documents that hold long lines in segments: those of a
// WizardTextBox, whose readers know them. Others keep their blocks as they are made.
constexpr char HoldsSegments[] = "holdsSegments";

bool holdsSegments(const QTextDocument *document)
{
    return document->property(HoldsSegments).toBool();
}

// The first block never counts, as there is no line before it to continue. An invalid block, such
// as the one after the last, gives false, so callers can pass block.next() unchecked.
bool isSegment(const QTextBlock &block)
{
    return block.isValid() && block.blockNumber() > 0
           && block.blockFormat().boolProperty(ContinuesLine);
}

// What ends a line for QTextCursor::insertText: CR LF, or one of these.
bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
           || c == QChar(0xfdd1);
}

// Where a segment from `start` of `text` ends: SegmentLength on, moved back so that it does
// not part a surrogate pair or a character from the marks that follow it.
qsizetype segmentEnd(const QString &text, qsizetype start)
{
    // There must be more than SegmentLength characters after `start`, or text.at(end) would lie
    // outside the text.
    qsizetype end = start + SegmentLength;
    // The search stops halfway, so that a segment stays longer than half of SegmentLength even
    // within a very long run of marks; then only a surrogate pair is still kept whole.
    for (qsizetype back = end; back > start + SegmentLength / 2; --back) {
        const QChar c = text.at(back);
        if (!c.isLowSurrogate() && !c.isMark())
            return back;
    }
    return text.at(end).isLowSurrogate() ? end - 1 : end;
}

// Cuts a block longer than twice SegmentLength into segments; the text stays as it is.
void cutIntoSegments(const QTextBlock &block)
{
    // length() counts the block separator too, hence the - 1. Cutting begins above 8192 characters
    // but makes pieces of 4096, so a fresh segment has room for typing before it is cut again.
    if (block.length() - 1 <= 2 * SegmentLength)
        return;
    const QString text = block.text();
    QTextBlockFormat segment = block.blockFormat();
    // Only the new blocks get this format. The first keeps its own, so it still starts a line, or
    // still continues one if it was a segment itself.
    segment.setProperty(ContinuesLine, true);
    QTextCursor cursor(block);
    // 10000 plain letters are cut at 4096 and 8192, which leaves 1808 in the last block.
    // insertBlock puts the cursor at the start of the new block, so each step counts on from
    // there.
    for (qsizetype start = 0; text.size() - start > SegmentLength;) {
        const qsizetype end = segmentEnd(text, start);
        cursor.setPosition(cursor.position() + int(end - start));
        cursor.insertBlock(segment);
        start = end;
    }
}

// `raw`, the document's characters from `from` on, with the break between two segments
// dropped and every other block break made LF.
QString joinSegments(const QString &raw, const QTextDocument *document, int from)
{
    const int to = from + int(raw.size());
    QString text;
    text.reserve(raw.size());
    qsizetype read = 0;
    // A block starts right behind its separator. With `from` 100 and a block at 4097, breakAt is
    // 3996: the characters before it are copied, and the separator becomes LF or, before a
    // segment, nothing.
    for (QTextBlock block = document->findBlock(from).next();
         block.isValid() && block.position() - 1 < to; block = block.next()) {
        const qsizetype breakAt = block.position() - 1 - from;
        text += QStringView(raw).sliced(read, breakAt - read);
        if (!isSegment(block))
            text += u'\n';
        read = breakAt + 1;
    }
    text += QStringView(raw).sliced(read);
    return text;
}

// Takes at most one tab or blank from each line: a line indented by two blanks keeps one, and a
// line without indent stays as it is.
QString outdented(const QString &text)
{
    QString out = text;
    if (out.startsWith(u'\t') || out.startsWith(u' '))
        out.remove(0, 1);
    for (qsizetype i = out.indexOf(u'\n'); i >= 0; i = out.indexOf(u'\n', i + 1)) {
        if (i + 1 < out.size() && (out.at(i + 1) == u'\t' || out.at(i + 1) == u' '))
            out.remove(i + 1, 1);
    }
    return out;
}

// Empty lines get a tab too, but a line break that ends the text gets none after it, so "a\nb\n"
// becomes "\ta\n\tb\n" and the line after the selection does not move.
QString indented(const QString &text)
{
    QString out = u"\t"_s + text;
    for (qsizetype i = out.indexOf(u'\n'); i >= 0; i = out.indexOf(u'\n', i + 1)) {
        if (i + 1 < out.size())
            out.insert(i + 1, u'\t');
    }
    return out;
}

// Sends a text box's key presses through InsOvrKeyDown and EditKeyPress.
class EditKeyFilter : public QObject
{
public:
    EditKeyFilter(QObject *box, QLabel *indicator, std::function<void(int &)> press)
        : QObject(box)
        , m_indicator(indicator)
        , m_press(std::move(press))
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Must come before the returns below: EditKeyPress needs the shift state of this very key,
        // and keys that type nothing count as well.
        InsOvrKeyDown(m_indicator, key);
        int code = typedCharCode(key);
        if (code == 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        m_press(code);
        // True keeps the event from the box. Otherwise the box handles the key itself, and in
        // overwrite typing its character replaces the one just selected.
        return code == 0; // used up
    }

private:
    QLabel *m_indicator;
    std::function<void(int &)> m_press;
};

// textCursor() gives a copy, so a selection made in it reaches the box only through setTextCursor.
template<typename Box>
void editKeyPress(Box *box, int &keyAscii)
{
    QTextCursor cursor = box->textCursor();
    EditKeyPress(cursor, keyAscii);
    box->setTextCursor(cursor);
}

} // namespace

QString boxText(const QTextDocument *document)
{
    // toRawText keeps one character for each document position, separators included, which
    // joinSegments relies on to find the breaks.
    return joinSegments(document->toRawText(), document, 0);
}

QString selectedWidgetText(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return QString();
    return joinSegments(cursor.selectedText(), cursor.document(), cursor.selectionStart());
}

void setBoxText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(QString());
    QTextDocument *document = box->document();
    // Switching undo off drops the recorded steps and keeps the new text from becoming one.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    insertBoxText(cursor, text);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    box->moveCursor(QTextCursor::Start);
}

void insertBoxText(QTextCursor &cursor, const QString &text)
{
    // One edit: the layout follows once, at its end.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Taken after the removal, which may have merged blocks, so that it is the block where the new
    // text begins.
    const QTextBlock first = cursor.block();
    // The blocks that insertText makes take the format of the cursor's block: after a line
    // break in a segment, the next line starts a block of its own first.
    qsizetype from = 0;
    if (isSegment(first)) {
        qsizetype end = 0;
        while (end < text.size() && !isLineEnd(text.at(end)))
            ++end;
        if (end < text.size()) {
            QTextBlockFormat line = cursor.blockFormat();
            line.clearProperty(ContinuesLine);
            cursor.insertText(text.first(end));
            cursor.insertBlock(line);
            // For "ab\r\ncd", "ab" goes into the segment, a block without the mark follows, and
            // `from` is 4, where "cd" starts. Counting CR and LF apart would add an empty line.
            const bool crlf
                = text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n';
            from = end + (crlf ? 2 : 1);
        }
    }
    cursor.insertText(from > 0 ? text.sliced(from) : text);
    if (holdsSegments(cursor.document())) {
        // Runs up to the cursor's block, which also holds the text that stood after the insertion
        // point. The pieces made by a cut are visited too, but are too short to be cut again.
        for (QTextBlock block = first; block.isValid() && block.position() <= cursor.position();
             block = block.next())
            cutIntoSegments(block);
    }
    cursor.endEditBlock();
}

bool continuesLine(const QTextBlock &block)
{
    return isSegment(block);
}

int boxPosition(const QTextDocument *document, qsizetype textPosition)
{
    qsizetype segmentBreaks = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (isSegment(block))
            ++segmentBreaks;
        // The block's end as a text position. 10000 plain letters lie in blocks at 0, 4097 and
        // 8194: text position 4096 is the end of the first, but a segment follows, so the second
        // block answers with 4096 + 1.
        const qsizetype lineEnd = block.position() + block.length() - 1 - segmentBreaks;
        if (textPosition < lineEnd || (textPosition == lineEnd && !isSegment(block.next())))
            return int(std::max<qsizetype>(textPosition, 0) + segmentBreaks);
    }
    // A position beyond the text gives the last place a cursor can stand.
    return document->characterCount() - 1;
}

qsizetype textPosition(const QTextDocument *document, int boxPosition)
{
    // Both sides of a segment break give the same result: with a segment at 4097, box positions
    // 4096 and 4097 are both text position 4096.
    qsizetype segmentBreaks = 0;
    for (QTextBlock block = document->begin().next();
         block.isValid() && block.position() <= boxPosition; block = block.next()) {
        if (isSegment(block))
            ++segmentBreaks;
    }
    return boxPosition - segmentBreaks;
}

int LastShift()
{
    return g_lastShift;
}

void showInsOvr(QLabel *indicator)
{
    if (indicator)
        indicator->setText(InsertMode() ? u"INS"_s : u"OVR"_s);
}

void InsOvrKeyDown(QLabel *indicator, int keyCode, int shift)
{
    g_lastShift = shift;
    if (keyCode == KeyCode::Insert && shift == 0) {
        setInsertMode(!InsertMode());
        showInsOvr(indicator);
    }
}

void InsOvrKeyDown(QLabel *indicator, const QKeyEvent *event)
{
    InsOvrKeyDown(indicator, systemKeyCode(event), systemShiftState(event->modifiers()));
}

void EditKeyPress(QTextCursor &cursor, int &keyAscii)
{
    if (cursor.hasSelection() && keyAscii == KeyAscii::Tab) {
        // Tab with another shift state leaves the selection and the key code alone.
        if (g_lastShift != ShiftState::Shift && g_lastShift != 0)
            return;
        const QString selected = selectedWidgetText(cursor);
        const QString changed
            = g_lastShift == ShiftState::Shift ? outdented(selected) : indented(selected);
        const int start = cursor.selectionStart();
        insertBoxText(cursor, changed);
        const int end = cursor.position();
        // Selects the changed text again, so that a repeated Tab works on the same lines.
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        keyAscii = 0;
        return;
    }
    // Overwriting only selects the next character; the box replaces it when it handles the key.
    // Backspace, line breaks and Tab overwrite nothing, and an existing selection is replaced as
    // it stands.
    if (!InsertMode() && !cursor.hasSelection() && keyAscii != KeyAscii::Backspace
        && keyAscii != KeyAscii::Return && keyAscii != KeyAscii::LineFeed
        && keyAscii != KeyAscii::Tab) {
        // The next character (a line break is one in the widget) is replaced; at the end
        // of the text nothing is selected and the character is added. The break between
        // two segments of a long line is none.
        while (cursor.atBlockEnd() && isSegment(cursor.block().next()))
            cursor.setPosition(cursor.position() + 1);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
}

void EditKeyPress(QPlainTextEdit *box, int &keyAscii)
{
    editKeyPress(box, keyAscii);
}

void EditKeyPress(QTextEdit *box, int &keyAscii)
{
    editKeyPress(box, keyAscii);
}

void attachEditKeys(QPlainTextEdit *box, QLabel *indicator)
{
    // The filter is a child of the box and goes with it, so the captured pointer stays valid for
    // as long as the filter is called.
    box->installEventFilter(
        new EditKeyFilter(box, indicator, [box](int &code) { EditKeyPress(box, code); }));
}

void attachEditKeys(QTextEdit *box, QLabel *indicator)
{
    box->installEventFilter(
        new EditKeyFilter(box, indicator, [box](int &code) { EditKeyPress(box, code); }));
}

WizardTextBox::WizardTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The mark belongs to the document, not the widget: one given later by setDocument would keep
    // its long lines whole.
    document()->setProperty(HoldsSegments, true);
}

void WizardTextBox::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    if (event == QKeySequence::InsertParagraphSeparator
        || event == QKeySequence::InsertLineSeparator) {
        // The new block is a line of its own, also when it breaks a segment.
        insertBoxText(cursor, u"\n"_s);
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    // A key that takes or passes the character before or after the cursor first steps over
    // the breaks between segments there, so that it meets a character of the text.
    const bool backspace
        = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    const bool select
        = event == QKeySequence::SelectNextChar || event == QKeySequence::SelectPreviousChar;
    const bool forward = event == QKeySequence::MoveToNextChar
                         || event == QKeySequence::SelectNextChar
                         || (event == QKeySequence::Delete && !cursor.hasSelection());
    const bool backward = event == QKeySequence::MoveToPreviousChar
                          || event == QKeySequence::SelectPreviousChar
                          || (backspace && !cursor.hasSelection());
    // Arrow keys move by what the screen shows, so in right-to-left text they run against the
    // document's order and take no step here. Delete and Backspace follow the document's order in
    // either case.
    const bool visual = event != QKeySequence::Delete && !backspace;
    const bool steps = (select || !cursor.hasSelection())
                       && (!visual || cursor.block().textDirection() == Qt::LeftToRight);
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // With a segment at 4097, Delete at 4096 first moves to 4097 and takes that segment's first
    // letter; Backspace at 4097 moves to 4096 and takes the letter before it. Without the step
    // they would only join the blocks.
    const int before = cursor.position();
    while (steps && forward && cursor.atBlockEnd() && isSegment(cursor.block().next()))
        cursor.setPosition(cursor.position() + 1, mode);
    while (steps && backward && cursor.atBlockStart() && isSegment(cursor.block()))
        cursor.setPosition(cursor.position() - 1, mode);
    if (cursor.position() != before)
        setTextCursor(cursor);
    QPlainTextEdit::keyPressEvent(event);
    // A key that joined two segments, or typing that made one long, cuts the block again as
    // part of the same edit.
    const QTextBlock block = textCursor().block();
    // Undo and redo are left out, because a cut after them would be a new edit and discard the
    // steps still to be redone.
    if (block.length() - 1 > 2 * SegmentLength && event != QKeySequence::Undo
        && event != QKeySequence::Redo && holdsSegments(document())) {
        QTextCursor edit(document());
        edit.joinPreviousEditBlock();
        cutIntoSegments(block);
        edit.endEditBlock();
    }
}

QMimeData *WizardTextBox::createMimeDataFromSelection() const
{
    // The caller takes ownership. Only plain text is offered.
    auto *data = new QMimeData;
    data->setText(selectedWidgetText(textCursor()));
    return data;
}

void WizardTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    // Using insertBoxText instead of the base class gets long pasted or dropped lines cut.
    QTextCursor cursor = textCursor();
    insertBoxText(cursor, source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

QRect centerRect(const QRect &target, const QSize &size, const QRect &screen)
{
    QRect placed(QPoint(target.left() + (target.width() - size.width()) / 2,
                        target.top() + (target.height() - size.height()) / 2),
                 size);
    // The left and top edges are checked last and so win when the window is larger than the
    // screen: 1200 wide on a screen of 1024, it ends up at the screen's left edge and runs over on
    // the right.
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    return placed;
}

void CenterForm(const QWidget *target, QWidget *form)
{
    // The form's own screen sets the limits, also when `target` is on another one; the fixed size
    // serves when there is no screen.
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect over = target ? target->frameGeometry() : screenRect;
    form->move(centerRect(over, form->frameGeometry().size(), screenRect).topLeft());
}

void applyWizardFont(QWidget *box)
{
    QFont font = box->font();
    const QString key = appKey();
    const QString section = u"Wizard"_s;
    font.setFamily(getSetting(key, section, u"FontName"_s, font.family()));
    double size = font.pointSizeF();
    // The box's own value is the default for each setting. A font sized in pixels reports -1
    // points, which the test for size > 0 turns away, so its pixel size stays.
    if (settingToReal(getSetting(key, section, u"FontSize"_s, settingText(size)), size) && size > 0
        && size < 200)
        font.setPointSizeF(size);
    bool flag = false;
    if (settingToBool(getSetting(key, section, u"FontBold"_s, settingText(font.bold())), flag))
        font.setBold(flag);
    if (settingToBool(getSetting(key, section, u"FontItalic"_s, settingText(font.italic())), flag))
        font.setItalic(flag);
    box->setFont(font);
}

void CopyFont(QWidget *target, const QFont &source, bool keepSize)
{
    QFont font = target->font();
    font.setFamily(source.family());
    if (!keepSize)
        font.setPointSizeF(source.pointSizeF());
    font.setBold(source.bold());
    font.setItalic(source.italic());
    target->setFont(font);
}

void CursorPointerDisplay::set(int pointer)
{
    // Override cursors form a stack in Qt. Returning here when nothing changes keeps it to one
    // push on entering Hourglass and one restore on leaving it; other pointers are only
    // remembered.
    if (pointer == m_current)
        return;
    if (m_current == MousePointer::Hourglass)
        QGuiApplication::restoreOverrideCursor();
    if (pointer == MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_current = pointer;
}

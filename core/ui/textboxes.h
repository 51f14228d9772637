#pragma once

#include "core/mousepointer.h"
#include "core/ui/keycodes.h"

#include <QPlainTextEdit>
#include <QRect>

class QFont;
class QKeyEvent;
class QLabel;
class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextEdit;
class QWidget;

// Laying out a line costs time in proportion to its length, and every edit lays out the whole
// line again: a line of megabytes would hold the program for seconds at each key. So a
// WizardTextBox holds a line longer than twice SegmentLength as several blocks of the document,
// segments of SegmentLength, each after the first marked as continuing the line before it;
// a segment that edits make longer than twice SegmentLength is cut again. They show as
// successive lines. The break between two segments is no character of the text: the routines
// below read, write and place the cursor in the text as it is, without them. In the document
// of any other text box they are the plain routines.
inline constexpr qsizetype SegmentLength = 4096;

// The text of a document (LF line breaks), each long line whole.
QString boxText(const QTextDocument *document);
// The selection of a text cursor as widget text (LF line breaks), each long line whole.
QString selectedWidgetText(const QTextCursor &cursor);
// Replaces the text of `box` by `text` (LF, CR LF or CR line breaks), with nothing to undo.
void setBoxText(QPlainTextEdit *box, const QString &text);
// Replaces the cursor's selection by `text`, as typing would; the cursor ends after it.
void insertBoxText(QTextCursor &cursor, const QString &text);
// Whether `block` is a segment that continues the line of the block before it.
bool continuesLine(const QTextBlock &block);
// A position in the document for a position in boxText (at the break between two segments,
// the start of the second), and back.
int boxPosition(const QTextDocument *document, qsizetype textPosition);
qsizetype textPosition(const QTextDocument *document, int boxPosition);

// The text box of wizard text and results: no wrapping, the system's fixed font, long lines
// in segments. Typing, the cursor keys, the clipboard and drag and drop see the text as it
// is: a key at the break between two segments acts on the characters on either side of it.
class WizardTextBox : public QPlainTextEdit
{
public:
    explicit WizardTextBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The shift state of the last key-down seen by InsOvrKeyDown.
int LastShift();

// Insert without a shift key flips insert and overwrite typing; the indicator shows "INS"
// or "OVR". `keyCode` is a KeyCode, `shift` a sum of ShiftState values.
void InsOvrKeyDown(QLabel *indicator, int keyCode, int shift);
void InsOvrKeyDown(QLabel *indicator, const QKeyEvent *event);
// The indicator's text for the current typing mode.
void showInsOvr(QLabel *indicator);

// Tab and Shift+Tab indent and outdent the selected lines by one tab (or one blank or tab);
// in overwrite typing a typed character replaces the next one, a line break included.
// `keyAscii` becomes 0 when the key is used up.
void EditKeyPress(QTextCursor &cursor, int &keyAscii);
void EditKeyPress(QPlainTextEdit *box, int &keyAscii);
void EditKeyPress(QTextEdit *box, int &keyAscii);
// Wires a text box to both routines: its key presses go through EditKeyPress and
// InsOvrKeyDown (with `indicator`, which may be null).
void attachEditKeys(QPlainTextEdit *box, QLabel *indicator);
void attachEditKeys(QTextEdit *box, QLabel *indicator);

// Where a window of `size` stands centred over `target`, held within `screen`.
QRect centerRect(const QRect &target, const QSize &size, const QRect &screen);
// Centres `form` over `target`, or over the screen when `target` is null.
void CenterForm(const QWidget *target, QWidget *form);

// A box that shows wizard text takes the font of the settings (section Wizard: FontName,
// FontSize, FontBold, FontItalic); unreadable values leave the box's own.
void applyWizardFont(QWidget *box);

// Font name, size (unless kept), bold and italic from `source`.
void CopyFont(QWidget *target, const QFont &source, bool keepSize = false);

// Shows the stack's pointers as the application's override cursor.
class CursorPointerDisplay : public PointerDisplay
{
public:
    int current() const override { return m_current; }
    void set(int pointer) override;

private:
    int m_current = MousePointer::Default;
};

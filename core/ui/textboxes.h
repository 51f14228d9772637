#pragma once

#include "core/mousepointer.h"
#include "core/ui/keycodes.h"

#include <QRect>

class QFont;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTextCursor;
class QTextEdit;
class QWidget;

// The selection of a text cursor as widget text (LF line breaks).
QString selectedWidgetText(const QTextCursor &cursor);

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

// Qt key events as the key codes, shift states and character codes of the text-box routines.

#include "core/ui/keycodes.h"

#include <QKeyEvent>
#include <QtTest>

using namespace Qt::StringLiterals;

// Builds key events by hand and passes them straight to the conversion functions, so no window or
// keyboard focus is needed. One table covers the key and character codes of an event, the other
// the shift state made from its modifiers.
class tst_KeyCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyCodes_data();
    void keyCodes();
    void shiftState_data();
    void shiftState();
};

// A row gives the event (key, modifiers, text) and the two numbers expected from it: keyCode for
// the key, and typed for the character, which is 0 when the key types none.
void tst_KeyCodes::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("typed");

    // The modifiers column is declared as int and Qt Test checks the type of a cell against its
    // column, so enum values are converted first.
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int keypad = Qt::KeypadModifier;
    // The keys the windows look at.
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << QString() << 45 << 0;
    QTest::newRow("Insert on the keypad") << int(Qt::Key_Insert) << keypad << QString() << 45 << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << QString() << 46 << 0;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << u"\t"_s << 9 << 9;
    // Qt reports Shift+Tab as a key of its own, here with no text. It must still give 9 for both
    // numbers, so the character cannot come from the text alone.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << QString() << 9 << 9;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << u"\r"_s << 13 << 13;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << keypad << u"\r"_s << 13 << 13;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << u"\b"_s << 8 << 8;
    // The event carries the text "\x1b", yet the expected character is 0, unlike Tab, Return and
    // Backspace, whose control characters are passed on.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << u"\x1b"_s << 27 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << u" "_s << 32 << 32;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << QString() << 33 << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << QString() << 34 << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << QString() << 35 << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << QString() << 36 << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << QString() << 37 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << QString() << 38 << 0;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << QString() << 39 << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << QString() << 40 << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << QString() << 112 << 0;
    QTest::newRow("F2") << int(Qt::Key_F2) << shift << QString() << 113 << 0;
    QTest::newRow("F12") << int(Qt::Key_F12) << none << QString() << 123 << 0;
    // Pressing a modifier by itself has a key code too, but types nothing.
    QTest::newRow("Shift") << int(Qt::Key_Shift) << shift << QString() << 16 << 0;
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << int(Qt::ControlModifier) << QString() << 17
                          << 0;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << int(Qt::AltModifier) << QString() << 18 << 0;
    // Characters whose code is that of another key: the key code names the key.
    QTest::newRow("-") << int(Qt::Key_Minus) << none << u"-"_s << 189 << 45;
    QTest::newRow("_") << int(Qt::Key_Underscore) << shift << u"_"_s << 189 << 95;
    // As a character "." is 46, the number that means Delete as a key; the key code 190 keeps the
    // two apart.
    QTest::newRow(".") << int(Qt::Key_Period) << none << u"."_s << 190 << 46;
    QTest::newRow("$") << int(Qt::Key_Dollar) << shift << u"$"_s << 52 << 36;
    QTest::newRow("#") << int(Qt::Key_NumberSign) << shift << u"#"_s << 51 << 35;
    // Shares key code 53 with the "5" row, because a key code names the key and not what it types.
    // The character 37 would be Left if read as a key.
    QTest::newRow("%") << int(Qt::Key_Percent) << shift << u"%"_s << 53 << 37;
    QTest::newRow("&") << int(Qt::Key_Ampersand) << shift << u"&"_s << 55 << 38;
    QTest::newRow("'") << int(Qt::Key_Apostrophe) << none << u"'"_s << 222 << 39;
    QTest::newRow("(") << int(Qt::Key_ParenLeft) << shift << u"("_s << 57 << 40;
    QTest::newRow("!") << int(Qt::Key_Exclam) << shift << u"!"_s << 49 << 33;
    QTest::newRow("\"") << int(Qt::Key_QuoteDbl) << shift << u"\""_s << 222 << 34;
    // The letter types 112, which is F1's key code; "q" and F2 meet in the same way at 113. A
    // letter's key code is that of its capital: 80 for "p".
    QTest::newRow("p") << int(Qt::Key_P) << none << u"p"_s << 80 << 112;
    QTest::newRow("q") << int(Qt::Key_Q) << none << u"q"_s << 81 << 113;
    QTest::newRow("a") << int(Qt::Key_A) << none << u"a"_s << 65 << 97;
    // Same key code as "a" above; only the typed character differs, 65 against 97.
    QTest::newRow("Shift+A") << int(Qt::Key_A) << shift << u"A"_s << 65 << 65;
    QTest::newRow("5") << int(Qt::Key_5) << none << u"5"_s << 53 << 53;
    // The keypad modifier changes the key code from 53 to 101 but leaves the character at 53. The
    // minus and the period below differ from their main keys in the same manner.
    QTest::newRow("5 on the keypad") << int(Qt::Key_5) << keypad << u"5"_s << 101 << 53;
    QTest::newRow("- on the keypad") << int(Qt::Key_Minus) << keypad << u"-"_s << 109 << 45;
    QTest::newRow(". on the keypad") << int(Qt::Key_Period) << keypad << u"."_s << 110 << 46;
    // With no key code to give, the result is 0, while the character still comes through as its
    // Unicode value.
    QTest::newRow("a letter of no key")
        << int(Qt::Key_Adiaeresis) << none << u"\u00e4"_s << 0 << 0xe4;
}

void tst_KeyCodes::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, keyCode);
    QFETCH(int, typed);
    // Both functions read this one event, so a row shows that its key code and its character
    // belong together.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(systemKeyCode(&event), keyCode);
    QCOMPARE(typedCharCode(&event), typed);
}

void tst_KeyCodes::shiftState_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shift");

    // The states are bits that add up: Shift 1, Ctrl 2 and Alt 4, so holding the three together
    // gives 7.
    QTest::newRow("none") << int(Qt::NoModifier) << 0;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << 1;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 2;
    QTest::newRow("Alt") << int(Qt::AltModifier) << 4;
    QTest::newRow("Shift+Ctrl+Alt")
        << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 7;
    // Qt counts the keypad and Meta among the modifiers; they must add nothing to the sum.
    QTest::newRow("the keypad is no shift key") << int(Qt::KeypadModifier) << 0;
    QTest::newRow("Meta is no shift key") << int(Qt::MetaModifier) << 0;
}

void tst_KeyCodes::shiftState()
{
    QFETCH(int, modifiers);
    QFETCH(int, shift);
    QCOMPARE(systemShiftState(Qt::KeyboardModifiers(modifiers)), shift);
}

QTEST_MAIN(tst_KeyCodes)
#include "tst_keycodes.moc"

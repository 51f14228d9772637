/*
 * Turns Qt key events into the numeric key codes, shift states and character codes that the header
 * declares. systemKeyCode tries its sources in a fixed order: keypad keys, then the contiguous
 * digit, letter and function-key ranges, then two tables searched by lookUp. The order matters
 * because one Qt key value can stand for two keys, with only the keypad modifier to tell them
 * apart. A zero from a table means no match and passes control on, so no table entry may hold the
 * code 0.
 */
#include "keycodes.h"

#include <QKeyEvent>

namespace {

// Several Qt keys may share a code, but a Qt key repeated within one table is found only at its
// first row.
struct KeyPair
{
    int qtKey;
    int code;
};

// Keys whose code does not follow from a range.
constexpr KeyPair namedKeys[] = {
    {Qt::Key_Backspace, KeyCode::Backspace},
    {Qt::Key_Tab, KeyCode::Tab},
    {Qt::Key_Backtab, KeyCode::Tab},
    {Qt::Key_Clear, KeyCode::Clear},
    {Qt::Key_Return, KeyCode::Return},
    {Qt::Key_Enter, KeyCode::Return},
    {Qt::Key_Shift, KeyCode::Shift},
    {Qt::Key_Control, KeyCode::Control},
    {Qt::Key_Alt, KeyCode::Menu},
    {Qt::Key_AltGr, KeyCode::Menu},
    {Qt::Key_Pause, KeyCode::Pause},
    {Qt::Key_CapsLock, KeyCode::CapsLock},
    {Qt::Key_Escape, KeyCode::Escape},
    {Qt::Key_Space, KeyCode::Space},
    {Qt::Key_PageUp, KeyCode::PageUp},
    {Qt::Key_PageDown, KeyCode::PageDown},
    {Qt::Key_End, KeyCode::End},
    {Qt::Key_Home, KeyCode::Home},
    {Qt::Key_Left, KeyCode::Left},
    {Qt::Key_Up, KeyCode::Up},
    {Qt::Key_Right, KeyCode::Right},
    {Qt::Key_Down, KeyCode::Down},
    {Qt::Key_Select, KeyCode::Select},
    {Qt::Key_Printer, KeyCode::Print},
    {Qt::Key_Execute, KeyCode::Execute},
    {Qt::Key_Print, KeyCode::Snapshot},
    {Qt::Key_SysReq, KeyCode::Snapshot},
    {Qt::Key_Insert, KeyCode::Insert},
    {Qt::Key_Delete, KeyCode::Delete},
    {Qt::Key_Help, KeyCode::Help},
    {Qt::Key_Meta, KeyCode::LeftWindows},
    {Qt::Key_Super_L, KeyCode::LeftWindows},
    {Qt::Key_Super_R, KeyCode::RightWindows},
    {Qt::Key_Menu, KeyCode::Apps},
    {Qt::Key_NumLock, KeyCode::NumLock},
    {Qt::Key_ScrollLock, KeyCode::ScrollLock},
};

// The keys of the numeric keypad that type a character.
constexpr KeyPair keypadKeys[] = {
    {Qt::Key_Asterisk, KeyCode::Multiply}, {Qt::Key_Plus, KeyCode::Add},
    {Qt::Key_Minus, KeyCode::Subtract},    {Qt::Key_Period, KeyCode::Decimal},
    {Qt::Key_Comma, KeyCode::Decimal},     {Qt::Key_Slash, KeyCode::Divide},
};

// The characters of a US keyboard's main block, by the key that types them.
constexpr KeyPair characterKeys[] = {
    {Qt::Key_Exclam, KeyCode::Digit0 + 1},
    {Qt::Key_At, KeyCode::Digit0 + 2},
    {Qt::Key_NumberSign, KeyCode::Digit0 + 3},
    {Qt::Key_Dollar, KeyCode::Digit0 + 4},
    {Qt::Key_Percent, KeyCode::Digit0 + 5},
    {Qt::Key_AsciiCircum, KeyCode::Digit0 + 6},
    {Qt::Key_Ampersand, KeyCode::Digit0 + 7},
    {Qt::Key_Asterisk, KeyCode::Digit0 + 8},
    {Qt::Key_ParenLeft, KeyCode::Digit0 + 9},
    {Qt::Key_ParenRight, KeyCode::Digit0},
    {Qt::Key_Semicolon, KeyCode::Semicolon},
    {Qt::Key_Colon, KeyCode::Semicolon},
    {Qt::Key_Equal, KeyCode::Equals},
    {Qt::Key_Plus, KeyCode::Equals},
    {Qt::Key_Comma, KeyCode::Comma},
    {Qt::Key_Less, KeyCode::Comma},
    {Qt::Key_Minus, KeyCode::Minus},
    {Qt::Key_Underscore, KeyCode::Minus},
    {Qt::Key_Period, KeyCode::Period},
    {Qt::Key_Greater, KeyCode::Period},
    {Qt::Key_Slash, KeyCode::Slash},
    {Qt::Key_Question, KeyCode::Slash},
    {Qt::Key_QuoteLeft, KeyCode::Grave},
    {Qt::Key_AsciiTilde, KeyCode::Grave},
    {Qt::Key_BracketLeft, KeyCode::LeftBracket},
    {Qt::Key_BraceLeft, KeyCode::LeftBracket},
    {Qt::Key_Backslash, KeyCode::Backslash},
    {Qt::Key_Bar, KeyCode::Backslash},
    {Qt::Key_BracketRight, KeyCode::RightBracket},
    {Qt::Key_BraceRight, KeyCode::RightBracket},
    {Qt::Key_Apostrophe, KeyCode::Quote},
    {Qt::Key_QuoteDbl, KeyCode::Quote},
};

// Scans in table order; the array size is deduced from the argument, so a table can grow without a
// count to update.
template<std::size_t N>
int lookUp(const KeyPair (&pairs)[N], int qtKey)
{
    for (const KeyPair &pair : pairs) {
        if (pair.qtKey == qtKey)
            return pair.code;
    }
    return 0;
}

} // namespace

int systemKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Must come before the main-block digits: Key_5 gives 96 + 5 = 101 with the keypad modifier
    // and 48 + 5 = 53 without it.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return KeyCode::Numpad0 + (qtKey - Qt::Key_0);
        // Keypad * gives 106, while * without the modifier reaches characterKeys and gives 48 + 8
        // = 56. A keypad key missing from the table, such as Enter, falls through to the later
        // steps.
        if (const int code = lookUp(keypadKeys, qtKey))
            return code;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return KeyCode::Digit0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return KeyCode::A + (qtKey - Qt::Key_A);
    // F24 ends the range: 112 + 23 = 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return KeyCode::F1 + (qtKey - Qt::Key_F1);
    if (const int code = lookUp(namedKeys, qtKey))
        return code;
    return lookUp(characterKeys, qtKey);
}

int systemKeyCode(const QKeyEvent *event)
{
    return systemKeyCode(event->key(), event->modifiers());
}

int systemShiftState(Qt::KeyboardModifiers modifiers)
{
    // The flags are distinct bits, so Shift with Alt gives 1 | 4 = 5; other modifiers such as Meta
    // add nothing.
    return (modifiers & Qt::ShiftModifier ? ShiftState::Shift : 0)
           | (modifiers & Qt::ControlModifier ? ShiftState::Ctrl : 0)
           | (modifiers & Qt::AltModifier ? ShiftState::Alt : 0);
}

int typedCharCode(const QKeyEvent *event)
{
    // These are matched by key because their characters are control characters, which the isPrint
    // test below would turn into 0.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyAscii::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAscii::Return;
    case Qt::Key_Backspace:
        return KeyAscii::Backspace;
    default: {
        const QString text = event->text();
        // Text of more than one UTF-16 unit, such as a surrogate pair, gives 0, and so does a
        // control character typed with Ctrl.
        return text.size() == 1 && text.front().isPrint() ? text.front().unicode() : 0;
    }
    }
}

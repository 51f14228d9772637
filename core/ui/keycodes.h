#pragma once

#include <Qt>

class QKeyEvent;

// The codes of a key-down event name the key, not the character it types: "-" and Insert
// are different keys although Insert's code (45) is the character code of "-".
namespace KeyCode {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Select = 41;
constexpr int Print = 42;
constexpr int Execute = 43;
constexpr int Snapshot = 44; // Print Screen
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Help = 47;
constexpr int Digit0 = 48; // to Digit0 + 9
constexpr int A = 65;      // to A + 25
constexpr int LeftWindows = 91;
constexpr int RightWindows = 92;
constexpr int Apps = 93;
constexpr int Numpad0 = 96; // to Numpad0 + 9
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112; // to F1 + 23
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
// The punctuation keys of a US keyboard, each with both characters it types.
constexpr int Semicolon = 186;    // ; :
constexpr int Equals = 187;       // = +
constexpr int Comma = 188;        // , <
constexpr int Minus = 189;        // - _
constexpr int Period = 190;       // . >
constexpr int Slash = 191;        // / ?
constexpr int Grave = 192;        // ` ~
constexpr int LeftBracket = 219;  // [ {
constexpr int Backslash = 220;    // \ |
constexpr int RightBracket = 221; // ] }
constexpr int Quote = 222;        // ' "
} // namespace KeyCode

// The shift state of a key event: the sum of these.
namespace ShiftState {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace ShiftState

// The character codes of a key press, for those the text-box routines look at.
namespace KeyAscii {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int LineFeed = 10;
constexpr int Return = 13;
} // namespace KeyAscii

// The key code of a key-down event; 0 for a key that has none. Shifted characters of a US
// keyboard give the code of the key that types them ("!" that of 1).
int systemKeyCode(const QKeyEvent *event);
int systemKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int systemShiftState(Qt::KeyboardModifiers modifiers);
// The character code a key press types: its printable character, Tab, Return or Backspace;
// 0 for a key that types nothing.
int typedCharCode(const QKeyEvent *event);

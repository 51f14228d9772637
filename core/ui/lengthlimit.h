#pragma once

class QPlainTextEdit;

// Holds a multi-line box to at most `maxLength` characters: what typing or pasting puts
// beyond them is cut from the end.
void limitLength(QPlainTextEdit *box, int maxLength);

#pragma once

#include <QString>

// Start-up shared by the library, the editor and the engine: makes the program folder the
// current folder, remembers the names below and switches typing to insert mode.
void AppInit();

QString AppFolder();        // the program folder
QString AboutProgramPath(); // the About program, started by the Help menus
QString HelpFileName();     // "KvRn97.hlp"
QString AppKey();           // "QuorvaneTesselo", the settings store's application key
QString IniFileName();      // "KVRN97.INI"

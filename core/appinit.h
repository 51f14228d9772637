#pragma once

#include <QString>

// Start-up shared by the library, the editor and the engine: makes the program folder the
// current folder, remembers the names below and switches typing to insert mode.
void AppInit();

QString appFolder();        // the program folder
QString aboutProgramPath(); // the About program, started by the Help menus
QString helpFileName();     // "KvRn97.hlp"
QString appKey();           // "QuorvaneTesselo", the settings store's application key
QString iniFileName();      // "KVRN97.INI"
QString suiteVersion();     // the suite's version, "1.0.0": the project version of CMakeLists.txt

// The base name of the desktop entry installed for a program of the program folder
// ("kvrnlib": "quorvane-tesselo-97-library"); empty for a program that has none.
QString desktopEntryName(const QString &program);

// Whether the program has been told to end (its bus went away, say): its windows are closed
// then without a question, since nobody is left to answer one.
bool programEnding();
void setProgramEnding(bool ending = true);

#pragma once

#include "core/startuptask.h"

// Loads the font database on a thread of its own while the program goes on with its start:
// the first window that lays out text then finds it ready, or nearly so, instead of waiting
// the several milliseconds that reading the system's font configuration and caches takes.
// QFontDatabase is safe to use from any thread, and fontconfig (which the main thread's
// first default font asks meanwhile) is thread-safe too; a font asked for on the main
// thread meanwhile waits for the load to end. (The fonts themselves are resolved on the main
// thread: each thread keeps font engines of its own, so resolving them here as well only
// made the first window wait longer.)
//
// Made after the QApplication, and gone before it.
StartupTask fontPreload();

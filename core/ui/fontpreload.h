#pragma once

#include <memory>

class QThread;

// Loads the font database on a thread of its own while the program goes on with its start:
// the first window that lays out text then finds it ready, or nearly so, instead of waiting
// the several milliseconds that reading the system's font configuration and caches takes.
// QFontDatabase is safe to use from any thread; a font asked for on the main thread meanwhile
// waits for the load to end. (The fonts themselves are resolved on the main thread: each
// thread keeps font engines of its own, so resolving them here as well only made the first
// window wait longer.)
//
// Made after the QApplication, and gone before it: going waits for the thread to end.
class FontPreload
{
public:
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload &) = delete;
    FontPreload &operator=(const FontPreload &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

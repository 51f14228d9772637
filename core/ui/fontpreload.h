#pragma once

#include <QFont>
#include <QList>

#include <memory>

class QThread;

// Loads the font database, and the fonts given, on a thread of their own while the program
// goes on with its start: the first window that lays out text then finds them ready instead
// of waiting the several milliseconds that reading the system's font configuration and
// caches takes. QFontDatabase is safe to use from any thread; a font asked for on the main
// thread meanwhile waits for the load to end.
//
// Made after the QApplication, and gone before it: going waits for the thread to end.
class FontPreload
{
public:
    explicit FontPreload(const QList<QFont> &fonts);
    ~FontPreload();
    FontPreload(const FontPreload &) = delete;
    FontPreload &operator=(const FontPreload &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

#include "fontpreload.h"

#include <QFontDatabase>
#include <QThread>

FontPreload::FontPreload()
    // Listing the families makes the database read the system's fonts.
    : m_thread(QThread::create([] { QFontDatabase::families(); }))
{
    m_thread->start();
}

FontPreload::~FontPreload()
{
    m_thread->wait();
}

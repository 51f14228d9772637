#include "fontpreload.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QThread>

FontPreload::FontPreload(const QList<QFont> &fonts)
    : m_thread(QThread::create([fonts] {
        // The list of families makes the database read the system's fonts; resolving each
        // font also settles what stands in for a family the system does not have.
        QFontDatabase::families();
        for (const QFont &font : fonts)
            QFontInfo(font).family();
    }))
{
    m_thread->start();
}

FontPreload::~FontPreload()
{
    m_thread->wait();
}

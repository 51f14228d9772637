#include "textappend.h"

#include <cstring>
#include <functional>

void appendText(QString &to, QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return;
    const qsizetype size = to.size();
    const std::less<const QChar *> before;
    if (!to.isNull() && !before(text.data(), to.constData())
        && before(text.data(), to.constData() + to.capacity())) {
        to.append(text);
        return;
    }
    if (to.capacity() - size < n || to.data_ptr()->needsDetach())
        to.reserve(qMax(size + n, 2 * size));
    // Room at the end of storage of its own: the characters go there and the size grows,
    // as QString::append would do it after its checks.
    QString::DataPointer &d = to.data_ptr();
    if (d.freeSpaceAtEnd() < n) { // the storage starts further in (after a removal)
        to.append(text);
        return;
    }
    std::memcpy(d.data() + size, text.data(), size_t(n) * sizeof(QChar));
    d.size = size + n;
    d.data()[d.size] = u'\0';
}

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
    if (to.capacity() - size < n)
        to.reserve(qMax(size + n, 2 * size));
    to.resize(size + n);
    std::memcpy(to.data() + size, text.data(), size_t(n) * sizeof(QChar));
}

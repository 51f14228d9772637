#include "catalogorder.h"

namespace {

// UTF-16 code units in the order of their code points (the order of the stored UTF-8 bytes):
// the surrogates, which stand for code points above U+FFFF, go after U+E000 to U+FFFF.
int codePointOrder(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    return unit >= 0xE000 ? unit - 0x800 : unit + 0x2000;
}

} // namespace

CatalogSortKey CatalogSortKey::ofStored(const QVariant &storedValue)
{
    CatalogSortKey key;
    if (!storedValue.isValid() || storedValue.isNull())
        return key;
    key.null = false;
    key.folded = storedValue.toString();
    for (QChar &c : key.folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return key;
}

int compareCatalogKeys(const CatalogSortKey &a, const CatalogSortKey &b)
{
    if (a.null || b.null)
        return int(b.null) - int(a.null);
    const qsizetype common = std::min(a.folded.size(), b.folded.size());
    const char16_t *x = reinterpret_cast<const char16_t *>(a.folded.constData());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.folded.constData());
    for (qsizetype i = 0; i < common; ++i) {
        if (x[i] != y[i])
            return codePointOrder(x[i]) < codePointOrder(y[i]) ? -1 : 1;
    }
    return a.folded.size() < b.folded.size() ? -1 : (a.folded.size() > b.folded.size() ? 1 : 0);
}

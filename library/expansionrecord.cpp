#include "expansionrecord.h"

#include "core/appinit.h"
#include "core/settings.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

qint64 storedNumber(const QHash<QString, QString> &values, const QString &key)
{
    qint64 number = 0;
    if (!settingToInt(values.value(key.toLower()), number))
        return 0;
    return number;
}

// A key or a row: a 32-bit number, or 0.
qint32 storedKey(const QHash<QString, QString> &values, const QString &key)
{
    const qint64 number = storedNumber(values, key);
    return number < INT32_MIN || number > INT32_MAX ? 0 : qint32(number);
}

} // namespace

QString expansionSection()
{
    return u"ExplodeAnode"_s;
}

QList<int> expansionRows(const QList<int> &indents, int from)
{
    QList<int> rows;
    if (from < 0 || from >= indents.size())
        return rows;
    const int base = indents.at(from);
    // expandedChild[k]: whether the folder at indent k whose subfolders are being read has an
    // expanded one among them. Only the folder directly above a row can be recorded through
    // it: every other folder that ends with the row has an expanded subfolder, the row's own
    // ancestor.
    std::vector<bool> expandedChild(size_t(std::max(base, 0)) + 1, false);
    for (int j = from + 1; j < indents.size() && indents.at(j) > base; ++j) {
        const int k = indents.at(j);
        const int next
            = j + 1 < indents.size() && indents.at(j + 1) > base ? indents.at(j + 1) : base;
        if (expandedChild.size() < size_t(k) + 1)
            expandedChild.resize(size_t(k) + 1, false);
        if (next > k) {
            expandedChild[size_t(k - 1)] = true;
            expandedChild[size_t(k)] = false;
        } else if (next < k && k > 1 && !expandedChild[size_t(k - 1)]) {
            rows.append(j);
        }
    }
    return rows;
}

bool saveExpansionRecord(const ExpansionRecord &record, QString &errorText)
{
    QList<QPair<QString, QString>> entries;
    entries.append({u"NodeCount"_s, QString::number(record.nodes.size())});
    for (qsizetype i = 0; i < record.nodes.size(); ++i)
        entries.append({u"Node"_s + QString::number(i + 1), QString::number(record.nodes.at(i))});
    if (record.currentNode != 0)
        entries.append({u"CurrentNode"_s, QString::number(record.currentNode)});
    entries.append({u"TopIndex"_s, QString::number(record.topIndex)});
    return saveSettingSection(appKey(), expansionSection(), entries, &errorText);
}

ExpansionRecord loadExpansionRecord()
{
    const QHash<QString, QString> values = getAllSettings(appKey(), expansionSection());
    ExpansionRecord record;
    // No more Node keys can be read than the section holds.
    const qint64 count = std::min(storedNumber(values, u"NodeCount"_s), qint64(values.size()));
    for (qint64 i = 1; i <= count; ++i) {
        const qint32 key = storedKey(values, u"Node"_s + QString::number(i));
        if (key != 0)
            record.nodes.append(key);
    }
    record.currentNode = storedKey(values, u"CurrentNode"_s);
    record.topIndex = storedKey(values, u"TopIndex"_s);
    return record;
}

/*
 * Fills a two-column table model with one folder's wizards from the catalog and keeps it sorted.
 * fill() replaces all rows inside a model reset, while sort() rearranges the rows already in
 * memory inside a layout change. Both rebuild the hash from wizard key to row number before the
 * closing signal goes out, because listeners may look up rows at once. The folder key and sort
 * method outlive clear() and a failed read, so refill() can repeat the query.
 */
#include "mylist.h"

#include "core/catalogdb.h"
#include "core/sqldatabase.h"
#include "core/textutil.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

MyList::MyList(QObject *parent)
    : QAbstractTableModel(parent)
{}

MyList::~MyList() = default;

bool MyList::fill(qint32 folderKey, int sortMethod, QString &errorText)
{
    beginResetModel();
    m_rows.clear();
    m_rowOfWizard.clear();
    m_folderKey = folderKey;
    // A value other than SortByDescription falls back to SortByName, so 0 sorts by name.
    m_sortMethod = sortMethod == SortByDescription ? SortByDescription : SortByName;
    // Failing exits go through here, because the reset begun above has to be closed before
    // attached views can use the model again.
    const auto failed = [&](const QString &message) {
        errorText = message;
        m_rows.clear();
        endResetModel();
        return false;
    };
    const DBLoginScope login;
    if (!login.ok())
        return failed(login.error());
    // Descriptions may repeat; the name, unique in a folder, puts them in one order.
    const QString order = m_sortMethod == SortByDescription ? u" order by wzd_desc, wzd_name"_s
                                                            : u" order by wzd_name"_s;
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(
            u"Select wzd_id, wzd_name, wzd_desc from  Wizard where tree_id = %1"_s.arg(folderKey)
                + order,
            rs, error))
        return failed(u"DBUpdateTreeList: "_s + describedError(dbDatabaseName(), error));
    m_rows.reserve(size_t(rs.rowCount()));
    for (; !rs.eof(); rs.moveNext()) {
        Row row;
        row.id = qint32(rs.field(0).toLongLong());
        row.name = trimBlanks(DBFieldText(rs.field(1)));
        row.description = DBFieldText(rs.field(2));
        // Both sort keys are built from the fields as stored, not from the trimmed name, so that
        // sort() compares what the query's "order by" compared.
        row.nameKey = CatalogSortKey::ofStored(rs.field(1));
        row.descriptionKey = CatalogSortKey::ofStored(rs.field(2));
        m_rows.push_back(std::move(row));
    }
    indexRows();
    endResetModel();
    return true;
}

bool MyList::refill(QString &errorText)
{
    return fill(m_folderKey, m_sortMethod, errorText);
}

void MyList::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowOfWizard.clear();
    endResetModel();
}

void MyList::indexRows()
{
    m_rowOfWizard.clear();
    m_rowOfWizard.reserve(qsizetype(m_rows.size()));
    // Runs from the last row to the first, because insert() replaces an earlier entry. With the
    // keys 7, 9, 7 it stores 7 at row 2, 9 at row 1, then 7 at row 0, and the first row wins.
    for (size_t i = m_rows.size(); i-- > 0;)
        m_rowOfWizard.insert(m_rows[i].id, int(i));
}

qint32 MyList::wizardId(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].id : 0;
}

QString MyList::name(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].name : QString();
}

QString MyList::description(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].description : QString();
}

int MyList::rowOfWizard(qint32 wizardId) const
{
    return m_rowOfWizard.value(wizardId, -1);
}

QStringList MyList::names() const
{
    QStringList result;
    result.reserve(qsizetype(m_rows.size()));
    for (const Row &row : m_rows)
        result.append(row.name);
    return result;
}

// Always sorts ascending, so sort() also records the method for the next refill().
void MyList::sortBy(int sortMethod)
{
    sort(sortMethod == SortByDescription ? DescriptionColumn : NameColumn);
}

void MyList::sort(int column, Qt::SortOrder order)
{
    // Qt views may pass column -1 to mean no sorting. The rows then stay as they are and no signal
    // is sent.
    if (column != NameColumn && column != DescriptionColumn)
        return;
    const auto before = [column](const Row &a, const Row &b) {
        if (column == DescriptionColumn) {
            const int byDescription = compareCatalogKeys(a.descriptionKey, b.descriptionKey);
            if (byDescription != 0)
                return byDescription < 0;
        }
        // Equal descriptions go by name, so that their order is the same every time.
        return compareCatalogKeys(a.nameKey, b.nameKey) < 0;
    };
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers are sorted instead of the rows themselves, so that it is known afterwards where
    // each row went.
    std::vector<int> permutation(m_rows.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    // Descending swaps the arguments instead of negating the result: negation would put equal rows
    // before each other, which std::stable_sort does not allow. Rows that compare equal keep their
    // present order in both directions.
    std::stable_sort(permutation.begin(), permutation.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? before(m_rows[size_t(a)], m_rows[size_t(b)])
                                           : before(m_rows[size_t(b)], m_rows[size_t(a)]);
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // The inverse of permutation, from old row to new. Names C, A, B give permutation {1, 2, 0}
    // and newRow {2, 0, 1}, so an index on C goes from row 0 to row 2.
    std::vector<int> newRow(m_rows.size());
    for (size_t i = 0; i < permutation.size(); ++i) {
        newRow[size_t(permutation[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(permutation[i])]));
    }
    m_rows = std::move(sorted);
    // Read after layoutAboutToBeChanged, since a view may create persistent indexes in answer to
    // it. They have to be redirected before layoutChanged, or a selection would keep its row
    // numbers and land on other wizards.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(this->index(newRow[size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
    indexRows();
    // A descending order is not recorded, as SortMethod has no value for it; the next refill()
    // goes back to the recorded ascending one.
    if (order == Qt::AscendingOrder)
        m_sortMethod = column == DescriptionColumn ? SortByDescription : SortByName;
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int MyList::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell of the table, and cells have no rows below them.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MyList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant MyList::data(const QModelIndex &index, int role) const
{
    // The row test also catches an index made before the list became shorter.
    if (!index.isValid() || index.parent().isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return index.column() == NameColumn ? row.name : row.description;
    case WizardIdRole:
        return row.id;
    case ListTextRole:
        return row.name + u'\t' + row.description;
    default:
        return {};
    }
}

QVariant MyList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return u"Name"_s;
    if (section == DescriptionColumn)
        return u"Description"_s;
    return {};
}

Qt::ItemFlags MyList::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QHash<int, QByteArray> MyList::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(WizardIdRole, "wizardId");
    names.insert(ListTextRole, "listText");
    return names;
}

/*
 * Keeps the loaded folders as a tree of nodes and, beside it, as a flat list in display order, and
 * offers both through Qt's model interface. Nodes are owned by their parent's children; m_rows and
 * m_byKey only point at them, so adding or removing folders has to update all three between the
 * begin and end signals. Lookups go by outline row through m_rows, by folder key through m_byKey,
 * and by model index through the node pointer stored in the index. The nodes cache their childRow
 * and outlineRow, which are renumbered when rows come or go.
 */
#include "myoutline.h"

#include "myoutline_p.h"

#include "core/catalogfolders.h"

using namespace Qt::StringLiterals;

QString SpacedPath(const QString &path)
{
    return QString(path).replace(u"\\"_s, u" \\ "_s);
}

MyOutline::MyOutline(QObject *parent)
    : QAbstractItemModel(parent)
    , m_top(std::make_unique<OutlineNode>())
{
    // The holder sits one level above the root row, whose indent is 0, and is never shown itself.
    m_top->indent = -1;
}

MyOutline::~MyOutline() = default;

OutlineNode *MyOutline::nodeAt(int row) const
{
    return row >= 0 && row < outlineRowCount() ? m_rows[size_t(row)] : nullptr;
}

OutlineNode *MyOutline::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<OutlineNode *>(index.internalPointer()) : nullptr;
}

QModelIndex MyOutline::indexOf(const OutlineNode *node) const
{
    // The holder gets the invalid index, which Qt takes for the top of a model. That is also how
    // parent() reports that the root row has no parent.
    if (!node || node == m_top.get())
        return {};
    // childRow has to be current here: Qt compares the row as well as the pointer when it tests
    // two indexes for equality.
    return createIndex(node->childRow, 0, const_cast<OutlineNode *>(node));
}

qint32 MyOutline::folderKey(int row) const
{
    const OutlineNode *node = nodeAt(row);
    return node ? node->key : 0;
}

QString MyOutline::rowText(int row) const
{
    const OutlineNode *node = nodeAt(row);
    return node ? node->text : QString();
}

int MyOutline::indent(int row) const
{
    const OutlineNode *node = nodeAt(row);
    return node ? node->indent : -1;
}

int MyOutline::folderPicture(int row) const
{
    const OutlineNode *node = nodeAt(row);
    return node ? node->picture : NoSubfolders;
}

bool MyOutline::isExpanded(int row) const
{
    const OutlineNode *node = nodeAt(row);
    return node && node->expanded;
}

QString MyOutline::fullPath(int row) const
{
    QString path;
    // Built from the row upwards, with no "\" before the root. For Dialogs in Forms, path is
    // "\Dialogs", then "\Forms\Dialogs", then " Catalog\Forms\Dialogs".
    for (const OutlineNode *node = nodeAt(row); node && node != m_top.get(); node = node->parent)
        path = node->parent == m_top.get() ? node->text + path : u'\\' + node->text + path;
    return path;
}

int MyOutline::findFolderRow(qint32 key) const
{
    const OutlineNode *node = m_byKey.value(key);
    return node ? node->outlineRow : -1;
}

QModelIndex MyOutline::indexOfRow(int row) const
{
    return indexOf(nodeAt(row));
}

int MyOutline::outlineRow(const QModelIndex &index) const
{
    // The model is compared first, because the internal pointer of another model's index, such as
    // a proxy's, is not an OutlineNode.
    const OutlineNode *node = index.model() == this ? nodeOf(index) : nullptr;
    return node ? node->outlineRow : -1;
}

QModelIndex MyOutline::index(int row, int column, const QModelIndex &parent) const
{
    const OutlineNode *node = parent.isValid() ? nodeOf(parent) : m_top.get();
    if (column != 0 || row < 0 || size_t(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex MyOutline::parent(const QModelIndex &child) const
{
    const OutlineNode *node = nodeOf(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int MyOutline::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const OutlineNode *node = parent.isValid() ? nodeOf(parent) : m_top.get();
    return int(node->children.size());
}

int MyOutline::columnCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : 1;
}

bool MyOutline::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    const OutlineNode *node = parent.isValid() ? nodeOf(parent) : m_top.get();
    // May be true while rowCount() is 0: a folder whose subfolders are not loaded is judged by its
    // picture. The holder stands for no folder, so its picture is not asked.
    return !node->children.empty() || (node != m_top.get() && node->picture != NoSubfolders);
}

QVariant MyOutline::data(const QModelIndex &index, int role) const
{
    const OutlineNode *node = nodeOf(index);
    if (!node || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return node->text;
    case FolderKeyRole:
        return node->key;
    case IndentRole:
        return node->indent;
    case FolderPictureRole:
        return node->picture;
    case ExpandedRole:
        return node->expanded;
    case OutlineRowRole:
        return node->outlineRow;
    case FullPathRole:
        // Worked out at each request, so no stored path has to be corrected after a rename.
        return fullPath(node->outlineRow);
    default:
        return {};
    }
}

QVariant MyOutline::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return u"All Folders"_s;
    return {};
}

Qt::ItemFlags MyOutline::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QHash<int, QByteArray> MyOutline::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(FolderKeyRole, "folderKey");
    names.insert(IndentRole, "indent");
    names.insert(FolderPictureRole, "folderPicture");
    names.insert(ExpandedRole, "expanded");
    names.insert(OutlineRowRole, "outlineRow");
    names.insert(FullPathRole, "fullPath");
    return names;
}

// --- changes, each with the model's notifications -------------------------------------------

void MyOutline::clearToRoot()
{
    // Clearing the holder's children destroys all nodes, so the pointers in m_rows and m_byKey
    // have to go too, within the same reset.
    beginResetModel();
    m_top->children.clear();
    m_rows.clear();
    m_byKey.clear();
    // indent, childRow and outlineRow are not set here, so the root relies on the initial values
    // in OutlineNode.
    auto root = std::make_unique<OutlineNode>();
    root->key = RootFolderID;
    root->text = catalogRootName();
    root->parent = m_top.get();
    m_rows.push_back(root.get());
    m_byKey.insert(root->key, root.get());
    m_top->children.push_back(std::move(root));
    endResetModel();
}

void MyOutline::setPicture(int row, int picture)
{
    OutlineNode *node = nodeAt(row);
    if (!node || node->picture == picture)
        return;
    node->picture = picture;
    const QModelIndex index = indexOf(node);
    Q_EMIT dataChanged(index, index, {FolderPictureRole});
}

void MyOutline::setRowText(int row, const QString &text)
{
    OutlineNode *node = nodeAt(row);
    if (!node || node->text == text)
        return;
    node->text = text;
    const QModelIndex index = indexOf(node);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::ToolTipRole, FullPathRole});
    // The paths of all loaded folders below contain this text, so views have to read them again
    // too.
    pathsChangedBelow(node);
}

void MyOutline::pathsChangedBelow(const OutlineNode *node)
{
    if (node->children.empty())
        return;
    // One dataChanged may only span rows of the same parent, so each group of siblings gets its
    // own signal before the recursion goes deeper.
    Q_EMIT dataChanged(indexOf(node->children.front().get()), indexOf(node->children.back().get()),
                       {FullPathRole});
    for (const auto &child : node->children)
        pathsChangedBelow(child.get());
}

void MyOutline::markExpanded(int row, bool expanded)
{
    OutlineNode *node = nodeAt(row);
    if (!node)
        return;
    const QModelIndex index = indexOf(node);
    if (node->expanded != expanded) {
        node->expanded = expanded;
        Q_EMIT dataChanged(index, index, {ExpandedRole});
    }
    // The signal is sent even when the mark was already right, so that a view out of step is
    // corrected. The former flag is restored instead of set to false, so that a nested call does
    // not end the suppression early.
    const bool wasSuppressed = m_treeUpdateSuppressed;
    m_treeUpdateSuppressed = true;
    Q_EMIT expandMarkChanged(index, expanded);
    m_treeUpdateSuppressed = wasSuppressed;
}

int MyOutline::subtreeSize(int row) const
{
    const OutlineNode *node = nodeAt(row);
    if (!node)
        return 0;
    int end = row + 1;
    // The rows below a folder follow it without a gap and have a larger indent, so the first row
    // that is not deeper ends the subtree. With the indents 0, 1, 2, 2, 1, row 1 stops at row 4
    // and gives 4 - 1 - 1 = 2.
    while (end < outlineRowCount() && m_rows[size_t(end)]->indent > node->indent)
        ++end;
    return end - row - 1;
}

void MyOutline::renumberFrom(int row)
{
    for (int i = std::max(row, 0); i < outlineRowCount(); ++i)
        m_rows[size_t(i)]->outlineRow = i;
}

void MyOutline::removeRowsBelow(int row)
{
    OutlineNode *node = nodeAt(row);
    if (!node || node->children.empty())
        return;
    // Counts all loaded descendants, while the signal names only the direct children, as Qt
    // expects. Two children, one with three subfolders of its own, give below = 5 but announce
    // rows 0 to 1.
    const int below = subtreeSize(row);
    beginRemoveRows(indexOf(node), 0, int(node->children.size()) - 1);
    // The keys are read from the nodes, so this has to come before children.clear() destroys them.
    for (int i = row + 1; i <= row + below; ++i)
        m_byKey.remove(m_rows[size_t(i)]->key);
    m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + row + 1 + below);
    node->children.clear();
    renumberFrom(row + 1);
    endRemoveRows();
}

void MyOutline::insertRowsBelow(int row, const std::vector<NewRow> &rows)
{
    OutlineNode *node = nodeAt(row);
    // A folder that already has children is left alone, so they are not added twice; to load them
    // anew, removeRowsBelow() has to run first.
    if (!node || rows.empty() || !node->children.empty())
        return;
    beginInsertRows(indexOf(node), 0, int(rows.size()) - 1);
    std::vector<OutlineNode *> shown;
    shown.reserve(rows.size());
    node->children.reserve(rows.size());
    for (const NewRow &r : rows) {
        auto child = std::make_unique<OutlineNode>();
        child->key = r.key;
        child->text = r.text;
        child->indent = node->indent + 1;
        child->picture = r.picture;
        child->parent = node;
        child->childRow = int(node->children.size());
        // The pointer is taken before std::move empties child. It stays valid afterwards, since
        // the node itself does not move in memory.
        shown.push_back(child.get());
        m_byKey.insert(child->key, child.get());
        node->children.push_back(std::move(child));
    }
    // New rows go directly after their folder. Two rows added below row 2 become rows 3 and 4, and
    // the former row 3 becomes row 5.
    m_rows.insert(m_rows.begin() + row + 1, shown.begin(), shown.end());
    renumberFrom(row + 1);
    endInsertRows();
}

void MyOutline::removeOutlineRow(int row)
{
    OutlineNode *node = nodeAt(row);
    // The root row cannot be removed; clearToRoot() replaces it instead.
    if (!node || node->parent == m_top.get())
        return;
    OutlineNode *parentNode = node->parent;
    // Read before the erase below, which destroys the node together with its subtree.
    const int childRow = node->childRow;
    const int below = subtreeSize(row);
    beginRemoveRows(indexOf(parentNode), childRow, childRow);
    for (int i = row; i <= row + below; ++i)
        m_byKey.remove(m_rows[size_t(i)]->key);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + 1 + below);
    parentNode->children.erase(parentNode->children.begin() + childRow);
    // Later siblings move up by one. Their childRow has to follow, or indexOf() would build
    // indexes that point one row too far.
    for (size_t i = size_t(childRow); i < parentNode->children.size(); ++i)
        parentNode->children[i]->childRow = int(i);
    renumberFrom(row);
    endRemoveRows();
}

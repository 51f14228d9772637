#pragma once

#include "catalogorder.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

// SortMethod: the order of the wizard list.
constexpr int SortByName = 801;
constexpr int SortByDescription = 802;

// MyList: the wizards of one folder, one row each, in two columns: the name (trimmed) and the
// description. Each row carries the wizard key wzd_id (WizardIdRole).
//
// fill() reads a folder from the catalog in the order of a SortMethod (as DBUpdateTreeList
// reads it); sort() puts the rows in the same order without reading the catalog, keeping
// persistent indexes, so a view's selection stays on the same wizards. Names and descriptions
// compare as the catalog compares them, so both give the same order.
class MyList : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, DescriptionColumn = 1 };
    enum Role {
        WizardIdRole = Qt::UserRole + 1, // qint32 wzd_id
        ListTextRole                     // QString: name + tab + description
    };

    explicit MyList(QObject *parent = nullptr);
    ~MyList() override;

    // Empties the list and reads the wizards of `folderKey` in the order of `sortMethod`
    // (SortByName or SortByDescription), within one login. On failure the list stays empty
    // and `errorText` holds the login's message, or "DBUpdateTreeList: " + the description of
    // the query's error.
    bool fill(qint32 folderKey, int sortMethod, QString &errorText);
    // Reads the same folder again (Refresh), in the current sort method.
    bool refill(QString &errorText);
    void clear();

    qint32 folderKey() const { return m_folderKey; } // 0 before the first fill
    int sortMethod() const { return m_sortMethod; }

    // The rows. A row out of range reads as key 0 and empty texts.
    qint32 wizardId(int row) const;
    QString name(int row) const;
    QString description(int row) const;
    // The first row of a wizard, -1 when it is not in the list.
    int rowOfWizard(qint32 wizardId) const;
    QStringList names() const;

    // Sorts by name (NameColumn) or by description (DescriptionColumn, names breaking ties);
    // an ascending sort sets sortMethod() to match.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void sortBy(int sortMethod);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        qint32 id = 0;
        QString name;
        QString description;
        CatalogSortKey nameKey;
        CatalogSortKey descriptionKey;
    };

    void indexRows();

    std::vector<Row> m_rows;
    QHash<qint32, int> m_rowOfWizard; // the first row of each key
    qint32 m_folderKey = 0;
    int m_sortMethod = SortByName;
};

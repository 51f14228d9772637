#pragma once

#include <QList>
#include <QString>

// The outline's expansion as the settings section ExplodeAnode keeps it: NodeCount, Node1 to
// Node<NodeCount> (folder keys), CurrentNode (the selected folder) and TopIndex (the first
// visible row), all in decimal.
struct ExpansionRecord
{
    QList<qint32> nodes;    // folders whose ancestors are to be expanded again
    qint32 currentNode = 0; // 0: none
    int topIndex = 0;
};

// The rows to record so that revealing them (expanding their ancestors) shows again what the
// subtree of `from` shows, given the indent of every outline row. One row for each expanded
// folder below the root none of whose shown subfolders is expanded: its last shown subfolder.
// Folders directly below the root are never recorded, since the root is always expanded.
QList<int> expansionRows(const QList<int> &indents, int from);

// Writes the section in one go (earlier Node keys do not remain); false with a message when
// the settings could not be written.
bool saveExpansionRecord(const ExpansionRecord &record, QString &errorText);
// Reads the section; missing or unreadable values read as 0, and Node keys as 0 are left out.
ExpansionRecord loadExpansionRecord();

// The name of the section.
QString expansionSection(); // "ExplodeAnode"

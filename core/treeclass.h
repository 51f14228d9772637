#pragma once

#include <QString>

// One folder of the catalog. ID -1 is the root, whose ParentID is -2.
struct TreeClass
{
    qint32 ID = 0;
    qint32 ParentID = 0;
    QString Name;
    qint32 OutLineIndex = 0; // row of the folder in the library's outline
    qint16 Indent = 0;       // outline indent of that row: 0 for the root
    qint32 ParentIndex = 0;  // outline row of the parent
};

constexpr qint32 RootFolderID = -1;
constexpr qint32 RootParentID = -2;

#pragma once

#include <QString>

#include <memory>
#include <vector>

// One row of MyOutline: a folder, or the root. A row's children are its shown subfolders.
struct OutlineNode
{
    qint32 key = 0;
    QString text;
    int indent = 0;
    int picture = 0; // MyOutline::FolderPicture
    bool expanded = false;
    OutlineNode *parent = nullptr;
    std::vector<std::unique_ptr<OutlineNode>> children;
    int childRow = 0;   // among the parent's children
    int outlineRow = 0; // in display order
};

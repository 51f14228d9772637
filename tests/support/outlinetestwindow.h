#pragma once

#include "library/myoutline.h"
#include "library/outlinewindow.h"

#include <QPersistentModelIndex>
#include <QStringList>

#include <algorithm>
#include <functional>

// The window of an outline without widgets. It keeps the selected row and the first visible
// row on persistent indexes, as a view keeps them, so they follow the rows when the outline
// changes, and it records the status texts and the list refills it is asked for.
class TestOutlineWindow : public OutlineWindow
{
public:
    explicit TestOutlineWindow(MyOutline &outline)
        : m_outline(outline)
    {}

    int whoOwnsFocus() const override { return focusOwner; }
    qint32 focusOutLineIndex() const override { return focusRow; }
    qint32 focusOutlineKey() const override { return focusKey; }
    int selectedOutlineRow() const override { return m_outline.outlineRow(m_selected); }
    void selectOutlineRow(int row) override { m_selected = m_outline.indexOfRow(row); }
    int topOutlineRow() const override { return std::max(m_outline.outlineRow(m_top), 0); }
    void setTopOutlineRow(int row) override { m_top = m_outline.indexOfRow(row); }
    void showStatus(const QString &text) override
    {
        statuses.append(text);
        if (duringStatus)
            duringStatus(text);
    }
    void updateTreeList() override { ++listUpdates; }

    int focusOwner = 1;   // WhoOwnsFocus
    qint32 focusRow = -1; // FocusOutLineIndex
    qint32 focusKey = 0;  // the folder key of that row; 0: none kept
    QStringList statuses; // every text of the status line, in order
    int listUpdates = 0;  // how often the list was to be filled
    // Runs while a status text shows, as the window's pending events would.
    std::function<void(const QString &)> duringStatus;

private:
    MyOutline &m_outline;
    QPersistentModelIndex m_selected;
    QPersistentModelIndex m_top;
};

#pragma once

#include "frmlibrary.h"

#include "library/libraryprocess.h"
#include "library/librarywindow.h"
#include "library/mylist.h"
#include "library/myoutline.h"

#include <QIcon>

#include <utility>

// The models behind the two panes, and what the outline's and the catalog's routines ask of the
// window.
struct frmLibrary::Panes : public LibraryWindow
{
    explicit Panes(frmLibrary &window)
        : window(window)
    {}

    int whoOwnsFocus() const override { return window.WhoOwnsFocus; }
    qint32 focusOutLineIndex() const override { return window.FocusOutLineIndex; }
    qint32 focusOutlineKey() const override { return window.m_focusOutlineKey; }
    int selectedOutlineRow() const override { return window.selectedOutlineRow(); }
    void selectOutlineRow(int row) override { window.selectOutlineRow(row); }
    int topOutlineRow() const override;
    void setTopOutlineRow(int row) override;
    void showStatus(const QString &text) override;
    void updateTreeList() override { window.DBUpdateTreeList(); }
    MyOutline &outlineModel() override { return outline; }
    MyList &listModel() override { return list; }
    int newListIndex() const override { return window.NewListIndex; }
    QList<int> selectedListRows() const override { return window.listSelectedRows(); }
    int currentListRow() const override { return window.listCurrentRow(); }
    void updateTreeListKeeping(int keepRow) override { window.DBUpdateTreeList(keepRow); }

    frmLibrary &window;
    MyOutline outline;
    MyList list;
    QIcon pictures[3]; // 500, 501, 502: no subfolders, subfolders hidden, subfolders shown
};

// Held while a command or an outline action runs. Such code lets the window's events run (the
// status line, messages, dialogs); a close among them hides the window at once but deletes it
// only after the outermost scope has ended, so the code that is still running keeps its
// controls and models.
class frmLibrary::ActionScope
{
public:
    explicit ActionScope(frmLibrary &window)
        : m_window(window)
    {
        ++m_window.m_actionDepth;
    }
    ~ActionScope()
    {
        if (--m_window.m_actionDepth == 0 && m_window.m_deleteWhenIdle) {
            m_window.m_deleteWhenIdle = false;
            m_window.deleteLater();
        }
    }
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

private:
    frmLibrary &m_window;
};

// Held while one of the panes' own reactions reads the catalog (expanding or collapsing a
// folder, the list of a chosen folder): it counts as a running command, so that neither a
// command nor a key or press in a pane gets in while its status line lets events through.
// Within a command it changes nothing.
class PaneReactionScope
{
public:
    PaneReactionScope()
        : m_was(std::exchange(libraryProcess().CommandRunning, true))
    {}
    ~PaneReactionScope() { libraryProcess().CommandRunning = m_was; }
    PaneReactionScope(const PaneReactionScope &) = delete;
    PaneReactionScope &operator=(const PaneReactionScope &) = delete;

private:
    bool m_was;
};

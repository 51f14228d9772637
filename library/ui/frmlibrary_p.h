#pragma once

#include "frmlibrary.h"

#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/outlinewindow.h"

#include <QIcon>

// The models behind the two panes, and what the outline's routines ask of the window.
struct frmLibrary::Panes : public OutlineWindow
{
    explicit Panes(frmLibrary &window)
        : window(window)
    {}

    int whoOwnsFocus() const override { return window.WhoOwnsFocus; }
    qint32 focusOutLineIndex() const override { return window.FocusOutLineIndex; }
    int selectedOutlineRow() const override { return window.selectedOutlineRow(); }
    void selectOutlineRow(int row) override { window.selectOutlineRow(row); }
    int topOutlineRow() const override;
    void setTopOutlineRow(int row) override;
    void showStatus(const QString &text) override;
    void updateTreeList() override { window.DBUpdateTreeList(); }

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

#pragma once

#include "core/wizardrecord.h"

#include <QMainWindow>

// The development window: one wizard at a time in a text area, with the menus, the toolbar
// and the status bar of the editor. It loads the wizard named by editorProcess() the first
// time it is shown; a window whose load failed closes itself when it is activated.
class frmCreateWiz : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmCreateWiz(QWidget *parent = nullptr);
    ~frmCreateWiz() override;

    bool loaded() const;
    bool executing() const;
    const WizardRecord &wizard() const;

    bool FindOpen() const;
    void setFindOpen(bool open);

    void PageCapture();
    void WizardNew(QString &Msg);
    bool MenuClick(qint16 MenuID);
    bool OKToClear();
    bool WizardSavePrompt(bool SaveAs, bool &UserCancel, QString &Msg);
    void WizardPrintToFile(bool SelectionOnly);
    void CodeBlockView();
    void UpdateMenu(QString &NewFile);

Q_SIGNALS:
    // The window has closed for good (its unload went through); the process may end.
    void unloaded();
};

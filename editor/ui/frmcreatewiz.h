#pragma once

#include "core/ui/frmprint.h"
#include "core/wizardrecord.h"
#include "editor/editorsettings.h"
#include "editor/wizardrunner.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class LiveCheckMark;
class WizardHighlighter;
class Toolbar;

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
    // The text that PageCapture would take into the wizard: the text area's, or the wizard's
    // own when the two differ only by blanks at the end. `changed` says whether they differ.
    QString capturedText(bool *changed = nullptr) const;
    void WizardNew(QString &Msg);
    bool MenuClick(qint16 MenuID);
    bool OKToClear();
    bool WizardSavePrompt(bool SaveAs, bool &UserCancel, QString &Msg);
    void WizardPrintToFile(bool SelectionOnly);
    void CodeBlockView();
    void UpdateMenu(QString &NewFile);

    // The menu item of a command (its MenuID); null for a number without one.
    QAction *menuItem(qint16 menuId) const;
    QPlainTextEdit *txtWizard() const { return m_text; }
    const EditorWindowSettings &windowSettings() const { return m_windowSettings; }

    // While a wizard started from this window compiles or runs: the caption says
    // " [executing] ", the text area is locked and every command is refused.
    void setExecuting(bool executing);
    // While a wizard of this window runs: beeps, tells the user to close it first and brings the
    // engine's window forward, and answers true; the caller then does nothing. Every command
    // and the Find/Replace dialog's buttons ask first.
    bool refusedWhileExecuting();
    // The Find/Replace dialog open over this window, which Escape and closing close; it sets
    // FindOpen itself.
    void setFindWindow(QWidget *window);

    // The design of the window, in twips.
    static constexpr int DesignWidth = 7800;
    static constexpr int DesignHeight = 4095;
    static constexpr int DesignLeft = 1335;
    static constexpr int DesignTop = 2520;
    static constexpr int FrameHeight = 585;
    static constexpr int StatusHeight = 255;
    static constexpr int InsOvrWidth = 480;

Q_SIGNALS:
    // The window has closed for good (its unload went through); the process may end.
    void unloaded();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a command leaves for the dispatcher: completed (also when the user cancelled it),
    // failed with a message, or handed over to another command.
    struct Outcome
    {
        bool ok = true;
        QString message;
        qint16 next = 0;
    };
    static Outcome failed(const QString &message) { return {false, message, 0}; }
    static Outcome handOver(qint16 menuId) { return {true, QString(), menuId}; }

    void buildMenus();
    void menuOpening(QMenu *menu);
    void load();
    bool loadSteps(QString &message);
    void arrange();
    void applyTabStops();
    void saveSettings();
    void showWizard();
    // Puts the wizard's catalog path first in the recent list.
    bool addToRecent(QString &errorText);
    void setCaption();
    void delimitersChanged();
    void closeFindWindow();
    void bringEngineForward();
    bool isWindowShortcut(const QKeyEvent *event) const;

    Outcome runCommand(qint16 menuId);
    Outcome fileNew();
    Outcome fileOpen();
    Outcome openRecent(qint16 menuId);
    Outcome loadChosenWizard();
    Outcome save(bool saveAs);
    Outcome editProperties();
    Outcome editCommand(qint16 menuId);
    Outcome clearText();
    Outcome viewCommand(qint16 menuId);
    Outcome insertPrompt(qint16 menuId);
    Outcome helpCommand(qint16 menuId);

    // Code blocks (frmcreatewizcodeblocks.cpp)
    Outcome codeBlocks();
    // Find, Find Next, Replace and the settings dialog.
    Outcome openFindWindow(bool replace);
    Outcome findNext();
    Outcome editOptions();

    QFrame *m_frame;
    Toolbar *m_toolbar;
    QPlainTextEdit *m_text;
    WizardHighlighter *m_highlighter;
    LiveCheckMark *m_liveCheck = nullptr;
    QLabel *m_status;
    QLabel *m_insOvr;
    QHash<qint16, QAction *> m_items;
    QMenu *m_textMenu = nullptr; // the text area's context menu
    QPointer<QWidget> m_findWindow;

    WizardRecord m_wizard;
    EditorWindowSettings m_windowSettings;
    int m_widthAllowance = 0; // twips
    bool m_loadTried = false;
    bool m_loaded = false;
    bool m_executing = false;
    bool m_busy = false;
    bool m_findOpen = false;
    bool m_unloading = false;
    bool m_unloaded = false;

    // Printing (frmcreatewizprint.cpp).
public:
    // The printer dialogs and print jobs of the window; it keeps the paper and orientation of
    // Print Setup for the next Print.
    frmPrint &printing() { return m_print; }

private:
    Outcome printWizard();
    Outcome printerSetup();
    // The wizard's folder path, empty when it cannot be found.
    QString printedFolderPath() const;
    frmPrint m_print;

    // Running the wizard in the engine (Start, Start With Full Compile, Compile Only), the
    // Font command and the code block under the caret; frmcreatewizrun.cpp.
public:
    // Where the run commands get their engine objects; without one they fail with a message.
    void setWizardRunner(WizardRunnerRef runner);

private:
    Outcome runWizard(qint16 menuId);
    Outcome runInEngine(WizardRun &engine, qint16 menuId);
    void endRun();
    void selectStored(qsizetype start, qsizetype length);
    Outcome chooseFont();

    WizardRunnerRef m_runner;
    std::shared_ptr<WizardRun> m_engine; // the run in progress
};

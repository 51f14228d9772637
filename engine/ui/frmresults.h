#pragma once

#include "core/devenvironment.h"
#include "core/editorlauncher.h"
#include "core/ui/frmprint.h"
#include "engine/actioncodes.h"
#include "engine/ui/windowplaces.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QPlainTextEdit;
class frmProperties;
class WizardClass;

// The results window: the generated text, editable, with the commands that end the run or use
// its result. While it is open the run is in progress; closing it finishes the run.
class frmResults : public QMainWindow
{
    Q_OBJECT
public:
    // Indexes of the menu's commands.
    enum Command {
        Back = 101,
        Start = 102,
        Source = 103,
        Notes = 104,
        Print = 105,
        Copy = 106,
        Insert = 107,
        Close = 108,
        Help = 109
    };
    static constexpr int HelpContext = 33;

    explicit frmResults(QWidget *parent = nullptr, WindowPlacesRef places = nullptr);
    ~frmResults() override;

    // Public members, in interface order.
    QPointer<WizardClass> Parent;
    int DeltaWidth = 0; // window size minus text box size, in twips
    int DeltaHeight = 0;
    bool LoadedOK = false;
    bool AllowBack = false;
    bool AllowEdit = false;
    QString UsageNotes;
    QString WizardName;
    QPointer<frmProperties> fProperties;
    bool ResultModified = false;
    DevEnvironmentRef VBInstance;
    qint16 VBVersion = 0;
    QString FileName;
    qint16 OutputMode = 0;
    qint32 ID = 0;
    bool Cancel = false;      // declared by the interface; no effect
    bool Processing = false;  // declared by the interface; no effect
    EditorLauncherRef Editor; // opens the wizard for Source
    int TabWidth = 4;         // tab stops, in characters; set before the first use
    void SaveINISettings();
    void MenuClick(int index);

    // The result's text box; its first use loads the window.
    QPlainTextEdit *txtWizard();
    QAction *menuItem(int index) const;
    // Printing and the file name question of Save.
    frmPrint &printing() { return m_print; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void activate();
    void arrange();
    QString commandText() const; // the selection, or the whole text, with CR LF
    QString goBack(UserAction::Code action);
    QString openSource();
    void showNotes();
    QString copy();
    QString insert();
    QString save();
    void finishRun();

    // The program's window places: the results' normal size and place is read into it when a
    // window loads, and it is what a window closed maximised stores.
    WindowPlacesRef m_places;
    QPlainTextEdit *m_text;
    QLabel *m_insOvr;
    QLabel *m_status;
    QAction *m_menu[9] = {};
    frmPrint m_print;
    bool m_busy = false;
};

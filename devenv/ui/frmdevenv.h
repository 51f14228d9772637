#pragma once

#include <QMainWindow>

class AddInMenu;
class DevProject;
class QListWidget;
class QMenu;
class QPlainTextEdit;

// The development environment's window: the File and Add-Ins menus, the project's
// components with the selected one, the code of the selected component with its caret, and a
// status line. The caption carries the project's changed mark.
class frmDevEnv : public QMainWindow
{
    Q_OBJECT
public:
    enum Command {
        NewProject = 101,
        OpenProject = 102,
        SaveProject = 103,
        SaveProjectAs = 104,
        Exit = 105
    };

    frmDevEnv(DevProject &project, AddInMenu &menu, bool sixteenBit, QWidget *parent = nullptr);

    void runCommand(int command);
    // Opens a project file, with a message when it cannot be opened.
    bool openProject(const QString &path);
    void showStatus(const QString &text);

    QListWidget *lstComponents() const { return m_components; }
    QPlainTextEdit *txtCode() const { return m_code; }
    QMenu *addInsMenu() const { return m_addIns; }
    QAction *commandAction(Command command) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Asks whether to save a changed project; false when the user cancels or saving failed.
    bool settleChanges();
    // Saves the project, asking for a file name when it has none yet (or `askName`); false
    // when the user cancels or saving failed (with a message).
    bool saveProject(bool askName);
    QString projectName() const;
    void updateCaption();
    void showComponents();
    void showCode();
    void codeEdited();

    DevProject &m_project;
    bool m_sixteenBit;
    QListWidget *m_components;
    QPlainTextEdit *m_code;
    QMenu *m_addIns;
    QList<QAction *> m_commands;
    bool m_updating = false;
};

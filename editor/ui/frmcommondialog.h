#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Toolbar;

// The editor's open and save-as dialog over the catalog. The caller sets ID, TreeID,
// WizardName and SaveMode, shows it modally and reads Cancel, ID, TreeID and WizardName.
// It reads the catalog and writes nothing but a folder created through frmFolder.
class frmCommonDialog : public QDialog
{
    Q_OBJECT

public:
    explicit frmCommonDialog(QWidget *parent = nullptr);

    qint32 ID = 0;
    qint32 TreeID = 0; // 0 or below: the root; the root comes back as -1
    QString WizardName;
    bool Cancel = true;
    bool SaveMode = false;

    static constexpr int DesignWidth = 6360;
    static constexpr int DesignHeight = 3855;
    static constexpr int SaveHelpContext = 287;
    static constexpr int OpenHelpContext = 113;
    // The Up button's pictures: at the root it shows its disabled face and cannot be pressed.
    static constexpr qint16 UpPicture = 116;
    static constexpr qint16 UpDisabledPicture = 10116;
    static constexpr qint16 CreateFolderPicture = 101;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool showFolder(QString &errorText);
    void enterFolder(QListWidgetItem *item);
    void upOneLevel();
    void createFolder();
    void confirm();
    // Runs an action under the hourglass unless another one runs; a failure is reported and
    // the dialog stays.
    void runAction(bool (frmCommonDialog::*action)(QString &errorText));
    bool upAction(QString &errorText);
    bool createAction(QString &errorText);
    bool confirmAction(QString &errorText);

    QLineEdit *m_treeName;
    void toolbarClicked(int index);

    Toolbar *m_toolbar;
    QListWidget *m_outline;
    QListWidget *m_list;
    QLineEdit *m_wizard;
    QPushButton *m_action[2];
    bool m_loaded = false;
    bool m_busy = false;
};

#pragma once

#include "core/treeclass.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Creates a folder below ParentID. The caller sets ParentID and shows it modally; OK creates
// the folder and closes, a refused name is reported and the dialog stays.
class frmFolder : public QDialog
{
    Q_OBJECT

public:
    explicit frmFolder(QWidget *parent = nullptr);

    qint32 ParentID = RootFolderID;

    static constexpr int DesignWidth = 6165;
    static constexpr int DesignHeight = 1050;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ok();

    QLineEdit *m_folder;
    QPushButton *m_action[2];
    TreeClass m_node;
    bool m_loaded = false;
    bool m_busy = false;
};

#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;
class Toolbar;

// The list of all code blocks, with New (the toolbar's button), Open, Delete (the Delete key
// in the list) and Close, the only way out. Open and New edit a block in frmCodeBlockDtl.
class frmCodeBlockList : public QDialog
{
    Q_OBJECT

public:
    explicit frmCodeBlockList(QWidget *parent = nullptr);

    // Fills the list with every code block, selecting the one named szDefault.
    bool LoadList(const QString &szDefault, QString &Msg);

    bool loaded() const { return m_loaded; }

    static constexpr int DesignWidth = 6600;
    static constexpr int DesignHeight = 3900;
    static constexpr int HelpContext = 108;
    static constexpr qint16 NewPicture = 114;

public Q_SLOTS:
    void reject() override; // Escape: Close

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Command { New, Open, Delete, Close };
    // Runs a command under the hourglass unless another one runs; a failure is reported
    // at its end.
    void run(Command command);
    bool edit(const QString &name, bool modeNew, QString &errorText);
    bool deleteSelected(QString &errorText);

    QLineEdit *m_name;
    QListWidget *m_list;
    Toolbar *m_toolbar;
    QPushButton *m_action[2];
    bool m_loadTried = false;
    bool m_loaded = false;
    bool m_busy = false;
};

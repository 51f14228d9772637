#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct OptionsEntries;

// The editor's settings dialog: print margins, page header and footer, the date format
// printed on pages, the default delimiters of new wizards and the tab width. It starts from
// editorSettings() and stores into it on an OK whose entries pass the checks; Cancel and the
// window's close store nothing.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    explicit frmOptions(QWidget *parent = nullptr);

    static constexpr int DesignWidth = 4740; // twips
    static constexpr int DesignHeight = 3720;
    static constexpr int HelpContext = 175;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void ok();
    OptionsEntries entries() const;

    QLineEdit *m_margin[8];
    QCheckBox *m_hdrFtr[2];
    QLineEdit *m_dateFormat;
    QLineEdit *m_delimiter[2];
    QLineEdit *m_tab;
    QPushButton *m_action[2];
    bool m_loaded = false;
    bool m_busy = false;
};

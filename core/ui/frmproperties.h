#pragma once

#include "frmprint.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A wizard's properties apart from its text: description, usage notes, delimiters and the
// favourites flags. Read-only, it shows usage notes with a Print button instead of Cancel.
// The caller sets the properties, shows it modally and reads them after it closes.
class frmProperties : public QDialog
{
    Q_OBJECT

public:
    explicit frmProperties(QWidget *parent = nullptr);

    QString Description;
    QString Help; // usage notes, with CR LF line breaks
    QString LeftDelimiter;
    QString RightDelimiter;
    qint16 AddIn16 = 0;
    qint16 AddIn32 = 0;
    bool ReadOnly = false;
    bool Processing() const { return m_processing; }
    void FormUnload();

    // Help topics of the two modes.
    static constexpr int EditHelpContext = 119;
    static constexpr int ReadOnlyHelpContext = 261;

    // Print in read-only mode prints the notes with the window caption as title.
    frmPrint &printing() { return m_print; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Escape and the window's close act as Cancel

private:
    void load();
    void ok();
    void cancel();
    bool busy();

    QGroupBox *m_grpDelimiter;
    QGroupBox *m_grpAddIn;
    QLineEdit *m_delimiter[2];
    QCheckBox *m_addIn[2];
    QLabel *m_descriptionLabel;
    QLineEdit *m_description;
    QLabel *m_helpLabel;
    QPlainTextEdit *m_help;
    QLabel *m_insOvr;
    QPushButton *m_action[2];
    frmPrint m_print;
    bool m_loaded = false;
    bool m_processing = true;
    bool m_busy = false;
};

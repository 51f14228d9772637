#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct PromptEntries;

// Writes a prompt declaration, and optionally a conditional block on its answer, for the
// Insert menu. The caller sets PromptMode (1 Yes/No, 2 Single Select, 3 Multiple Select,
// 4 Fill in the Blank) and the wizard's delimiters, shows it modally and reads RC and Result.
class frmPrompt : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrompt(QWidget *parent = nullptr);

    qint16 PromptMode = 1;
    QString LeftDelimiter;
    QString RightDelimiter;
    QString Result; // CR LF line breaks
    bool RC = false;

    // The dialog's design size (twips), before the mode adds its frames.
    static constexpr int DesignWidth = 6690;
    static constexpr int DesignHeight = 1755;

    static constexpr int YesNoHelpContext = 131;
    static constexpr int SingleSelectHelpContext = 132;
    static constexpr int MultipleSelectHelpContext = 133;
    static constexpr int FillInHelpContext = 135;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void ok();
    void showListOptions(); // the clicks of the two DispOption boxes
    PromptEntries entries() const;

    QLineEdit *m_name;
    QLineEdit *m_prompt;
    QLabel *m_defaultLabel;
    QLineEdit *m_default;
    QPushButton *m_command[2];
    QGroupBox *m_grpTrueFalse;
    QRadioButton *m_optDefault[2];
    QGroupBox *m_grpMultiLine;
    QPlainTextEdit *m_choices;
    QLineEdit *m_defaultChoices;
    QLabel *m_insOvr;
    QCheckBox *m_dispOption[2];
    QGroupBox *m_grpPrefix;
    QLineEdit *m_prefix;
    QLineEdit *m_separator;
    QLineEdit *m_postFix;
    QCheckBox *m_newLine;
    int m_normalHeight = DesignHeight;
    int m_tallHeight = DesignHeight;
    bool m_loaded = false;
    bool m_busy = false;
};

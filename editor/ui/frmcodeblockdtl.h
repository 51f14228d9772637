#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Edits one code block: its question, whether the user may override it, and its text. The
// caller sets CodeBlockName and ModeNew (the block does not exist yet), shows it modally and
// reads RefreshRequired (a new block was inserted) and CodeBlockName (the name saved).
class frmCodeBlockDtl : public QDialog
{
    Q_OBJECT

public:
    explicit frmCodeBlockDtl(QWidget *parent = nullptr);

    bool ModeNew = false;
    QString CodeBlockName;
    bool RefreshRequired = false;

    // Checks and writes the code block shown; a refusal or failure is shown in the platform's
    // message box and the dialog stays.
    bool CodeBlockSave();

    bool loaded() const { return m_loaded; }

    static constexpr int DesignWidth = 9180;
    static constexpr int DesignHeight = 4080;
    static constexpr int HelpContext = 109;
    static constexpr int MaxNameLength = 64;
    static constexpr int MaxPromptLength = 255;
    static constexpr int MaxTextLength = 64000;

public Q_SLOTS:
    void reject() override; // closing in any way asks to save unsaved changes

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The values that decide whether closing asks to save: the question, the override box
    // (0 or 1) and the text (CR LF).
    struct Values
    {
        QString prompt;
        int allowOverride = 0;
        QString text;
        bool operator==(const Values &) const = default;
    };
    Values shownValues() const;
    void showValues(const Values &values);
    void load();
    bool saveSteps(QString &errorText);
    void lockName();
    void save();
    // Closes at once, asking nothing: a dialog that did not load, or one just saved.
    void closeNow(int result);

    QLineEdit *m_name;
    QCheckBox *m_override;
    QLineEdit *m_prompt;
    QPushButton *m_action[2];
    QPlainTextEdit *m_macro;
    Values m_saved;
    int m_rightMargin = 0; // pixels
    int m_bottomMargin = 0;
    bool m_loadTried = false;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_saving = false;
};

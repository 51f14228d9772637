#pragma once

#include <QString>
#include <QStringList>

// The prompt kinds that the Insert menu writes, as frmPrompt's PromptMode numbers them.
namespace PromptKind {
constexpr qint16 YesNo = 1;
constexpr qint16 SingleSelect = 2;
constexpr qint16 MultipleSelect = 3;
constexpr qint16 FillIn = 4;
} // namespace PromptKind

// What the user entered in frmPrompt, as the boxes hold it (choices one a line, CR LF).
struct PromptEntries
{
    qint16 mode = PromptKind::YesNo;
    QString left = QStringLiteral("<");
    QString right = QStringLiteral(">");
    QString name;
    QString question;
    bool yes = true;                              // Yes/No: the default answer
    QString choices;                              // Single and Multiple Select
    QString defaultChoices = QStringLiteral("1"); // numbers separated by commas
    QString defaultText;                          // Fill in the Blank
    bool ifBlock = true;                          // "Generate If Block"
    bool listBlock = false;                       // "Generate Prefix  / Separator Block"
    QString prefix;
    QString separator;
    QString suffix;
    bool newLineOff = false;
};

struct PromptBuild
{
    enum Outcome {
        Built,       // `text` holds the declaration and its block
        Refused,     // `message` says what is wrong; the dialog stays
        AskMultiple, // a single select prompt with several defaults: ask whether it is to be
                     // a multiple select prompt (then build again with that mode)
    };
    Outcome outcome = Refused;
    QString text;
    QString message;
};

// The declaration line (and, when asked for, its conditional block ending in CR LF) for the
// entries, or the first check that fails.
PromptBuild buildPrompt(const PromptEntries &entries);

// The question asked for AskMultiple: its text, buttons and title.
QString multipleDefaultsQuestion();
int multipleDefaultsButtons();
QString multipleDefaultsTitle();

// The lines of a choices text that count as choices: those not empty once trailing blanks are
// removed, kept as typed.
QStringList countedChoices(const QString &choices);

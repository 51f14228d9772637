#pragma once

#include <QString>

// The options of frmPrompt that carry over from one insertion to the next, kept in section
// "Wizard" of the settings store (GenIFBlock, GenPrefix, GenPostfix, GenSeparator).
struct PromptOptions
{
    bool ifBlock = true;
    QString prefix = QStringLiteral("MyPrefix(");
    QString suffix = QStringLiteral(")");
    QString separator = QStringLiteral(",");
};

// Missing keys read as the defaults above; a GenIFBlock that is not a number reads as ticked.
PromptOptions readPromptOptions();
void savePromptOptions(const PromptOptions &options);

// The texts of the last insertion that succeeded, for the next dialog of this program run.
struct RememberedPromptTexts
{
    QString question;
    QString choices; // CR LF between the lines
    QString defaultText;
};
RememberedPromptTexts &rememberedPromptTexts();

/*
 * Turns the entries of the prompt dialog into wizard language: a declaration and, when asked for,
 * a conditional block that tests the prompt. buildPrompt() checks the name, then the choices, then
 * the defaults, and returns at the first failure, so text is handed out only when the whole build
 * succeeds. Nothing here opens a dialog: a single select prompt with several defaults comes back
 * as AskMultiple, and the question is left to the caller.
 */
#include "promptbuilder.h"

#include "core/messagebox.h"
#include "core/textutil.h"
#include "engine/keywords.h"
#include "engine/promptdialogmodel.h"

using namespace Qt::StringLiterals;

namespace {

const QString crlf = u"\r\n"_s;

// A text in double quotes, as declarations and quoted values read it: a double quote inside
// is written twice.
QString quoted(const QString &text)
{
    QString inner = text;
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

// Why a name cannot be declared and then stand in a condition and in plain text lines of the
// block, or an empty text.
QString nameProblem(const QString &name, const QString &left, const QString &right)
{
    if (name.isEmpty())
        return u"A prompt name is required"_s;
    if (name.contains(u' '))
        return u"Prompt name may not contain spaces."_s;
    // The comma ends the name in the declaration; the others are read by conditions.
    for (QChar c : u",\"()=<>"_s) {
        if (name.contains(c))
            return u"A prompt name may not contain '"_s + c + u"'."_s;
    }
    for (const QString &delimiter : {left, right}) {
        // An empty delimiter has to be passed over, since every string contains the empty string
        // and each name would be refused.
        if (!delimiter.isEmpty() && name.contains(delimiter))
            return u"A prompt name may not contain '"_s + delimiter + u"'."_s;
    }
    KeywordInfo info;
    // The lookup also recognises numbers, so its code decides which of the two messages fits.
    if (keywordLookup(name, info)) {
        if (info.code == Keyword::Number)
            return u"A prompt name may not be a number."_s;
        return u"'"_s + name + u"' is a keyword and may not be a prompt name."_s;
    }
    return QString();
}

QString choicesProblem(const QStringList &choices)
{
    if (choices.isEmpty())
        return u"At least one choice is required."_s;
    if (choices.size() > PromptDialogModel::MaxChoices)
        return u"A prompt may have at most %1 choices."_s.arg(PromptDialogModel::MaxChoices);
    for (const QString &choice : choices) {
        if (choice.contains(u'"'))
            return u"A choice may not contain a double quote."_s;
    }
    return QString();
}

// "1,3" -> ",1,3": every item but the last a whole number from 1 to `count`; the last from 0
// to `count`, or ignored when it is not a number. False for a bad item.
bool defaultNumbers(const QString &text, int count, QString &appended, int &appendedCount)
{
    appended.clear();
    appendedCount = 0;
    // An empty text splits into one empty item. It is the last one, so it is not refused for being
    // no number.
    const QStringList items = text.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool last = i == items.size() - 1;
        if (!isNumericText(items.at(i))) {
            if (last)
                break;
            return false;
        }
        // Rounding comes before the range check: with three choices "2.5" becomes 2 and passes,
        // while "3.5" becomes 4 and is refused.
        const double v = roundHalfEven(numericValue(items.at(i)));
        if (v < (last ? 0 : 1) || v > count)
            return false;
        // Each number brings its own leading comma, so the result can be appended to the
        // declaration as it is. "1,3" gives ",1,3" and a count of 2; "1," gives ",1" and a count
        // of 1.
        appended += u',' + QString::number(qint64(v));
        ++appendedCount;
    }
    return true;
}

QString keyword(const PromptEntries &e, const QString &word)
{
    return e.left + word + e.right;
}

QString ifLine(const PromptEntries &e, const QString &word, const QString &name, int choice)
{
    // With the delimiters [ and ], choice 2 of a prompt Size gives "[if] Size = 2 then " and a
    // line break.
    return keyword(e, word) + u' ' + name + u" = "_s + QString::number(choice) + u" then "_s + crlf;
}

QString commentLine(const PromptEntries &e, const QString &choice)
{
    return u'\t' + keyword(e, u"'"_s) + u'\t' + choice + crlf;
}

QString conditionalBlock(const PromptEntries &e, qint16 mode, const QString &name,
                         const QStringList &choices)
{
    // This first line break ends the declaration line; without a block the declaration has none.
    QString block = crlf;
    switch (mode) {
    case PromptKind::MultipleSelect: {
        const bool list = e.listBlock;
        if (list) {
            if (e.newLineOff)
                block += keyword(e, u"NewLineOff"_s) + crlf;
            const std::pair<const char16_t *, const QString *> values[]
                = {{u"prefix", &e.prefix}, {u"separator", &e.separator}, {u"suffix", &e.suffix}};
            for (const auto &[word, value] : values) {
                if (!value->isEmpty())
                    block += keyword(e, QString::fromUtf16(word)) + quoted(*value) + crlf;
            }
        }
        // Several choices can hold at once, so each gets an if and endif of its own. The numbers
        // count from 1, as in the default choices.
        for (qsizetype j = 0; j < choices.size(); ++j)
            block += ifLine(e, u"if"_s, name, int(j + 1)) + commentLine(e, choices.at(j))
                     + keyword(e, u"endif"_s) + crlf;
        if (list) {
            // NewLineOn is written only where NewLineOff was, so the two stay paired. Clear
            // follows in every list block, even when prefix, separator and suffix are all empty.
            if (e.newLineOff)
                block += keyword(e, u"NewLineOn"_s) + crlf;
            block += keyword(e, u"Clear"_s) + crlf;
        }
        break;
    }
    case PromptKind::SingleSelect:
        // Only one choice can hold, so they form one chain: "if" for the first, "elseif" for the
        // others and a single "endif". The choices were checked before, so there is at least one
        // to open the chain.
        for (qsizetype j = 0; j < choices.size(); ++j)
            block += ifLine(e, j == 0 ? u"if"_s : u"elseif"_s, name, int(j + 1))
                     + commentLine(e, choices.at(j));
        block += keyword(e, u"endif"_s) + crlf;
        break;
    default: // Yes/No
        // A Yes/No prompt is tested by its name alone, with no choice number to compare.
        block += keyword(e, u"if"_s) + u' ' + name + u"  then "_s + crlf;
        block += u'\t' + name + u" is yes"_s + crlf;
        block += keyword(e, u"else"_s) + crlf;
        block += u'\t' + name + u" is no"_s + crlf;
        block += keyword(e, u"endif"_s) + crlf;
        break;
    }
    return block;
}

PromptBuild refused(const QString &message)
{
    PromptBuild build;
    build.outcome = PromptBuild::Refused;
    build.message = message;
    return build;
}

} // namespace

PromptBuild buildPrompt(const PromptEntries &e)
{
    // Tabs around the name go as well: the declaration drops them, a condition would not.
    const QString name = trimBlanksTabs(e.name);
    if (const QString problem = nameProblem(name, e.left, e.right); !problem.isEmpty())
        return refused(problem);

    // Indexed by mode - 1, so the order must follow the PromptKind numbers: SingleSelect, 2, takes
    // "SS". The line below keeps the mode within 1 to 4, and with it the index within the array.
    static const QString types[] = {u"YN"_s, u"SS"_s, u"MS"_s, u"FB"_s};
    // A mode the dialog does not know shows as Fill in the Blank, and is built as one.
    const qint16 mode = e.mode >= PromptKind::YesNo && e.mode <= PromptKind::MultipleSelect
                            ? e.mode
                            : PromptKind::FillIn;
    QString text = keyword(e, u"prompt"_s) + u' ' + types[mode - 1] + u',' + name + u','
                   + quoted(trimBlanks(e.question));
    QStringList choices;
    switch (mode) {
    case PromptKind::YesNo:
        text += e.yes ? u",Yes"_s : u",No"_s;
        break;
    case PromptKind::FillIn:
        text += u',' + quoted(trimBlanks(e.defaultText));
        break;
    default: {
        choices = countedChoices(e.choices);
        if (const QString problem = choicesProblem(choices); !problem.isEmpty())
            return refused(problem);
        for (const QString &choice : choices)
            text += u',' + quoted(choice);
        QString defaults;
        int count = 0;
        if (!defaultNumbers(e.defaultChoices, int(choices.size()), defaults, count))
            return refused(
                u"Default choice must be a value between 0 and %1."_s.arg(choices.size()));
        // "1,3" is valid for a multiple select prompt but not here. The build stops without text,
        // and the caller starts again with the mode the user settles on.
        if (mode == PromptKind::SingleSelect && count > 1) {
            PromptBuild ask;
            ask.outcome = PromptBuild::AskMultiple;
            return ask;
        }
        // No default at all is written as 0, so the declaration has a default entry in either
        // case.
        text += count == 0 ? u",0"_s : defaults;
        break;
    }
    }
    // A Fill in the Blank prompt has no fixed set of answers to branch on, so its "Generate If
    // Block" entry is ignored.
    if (e.ifBlock && mode != PromptKind::FillIn)
        text += conditionalBlock(e, mode, name, choices);
    PromptBuild build;
    build.outcome = PromptBuild::Built;
    build.text = text;
    return build;
}

QString multipleDefaultsQuestion()
{
    return u"Only 1 default is allowed for a single select prompt do you want to make this a "
           "multiple select prompt."_s;
}

int multipleDefaultsButtons()
{
    // The third button, Cancel, is the default, so pressing Enter at once does not change the kind
    // of prompt.
    return MessageButtons::YesNoCancel | MessageButtons::DefaultButton3;
}

QString multipleDefaultsTitle()
{
    return u"CreatePrompt"_s;
}

QStringList countedChoices(const QString &choices)
{
    QStringList counted;
    // Skipped lines take no number: "Red", an empty line and "Blue" give Blue the number 2, which
    // is what the default choices and the conditions refer to.
    for (const QString &line : choices.split(crlf)) {
        if (!rightTrimBlanks(line).isEmpty())
            counted.append(line);
    }
    return counted;
}

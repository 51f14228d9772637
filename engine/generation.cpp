/*
 * Builds the output of a run and carries out the keywords that shape it. Text arrives at Append,
 * which adds it to the slot given by OutputTarget: a section, with list prefix and indentation put
 * in front, or a collecting slot such as Separator, where it goes unchanged. The keyword functions
 * work mainly by changing this shared state in ctx. Some also return a new remainder, which is
 * scanned in place of the rest of the line, so its text reaches the target they have just set.
 */
#include "generation.h"

#include "keywords.h"
#include "runcontext.h"
#include "runmessages.h"
#include "scanner.h"

#include "core/datepattern.h"
#include "core/textappend.h"
#include "core/textutil.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString indented(QStringView text, const QString &indent)
{
    // The indentation also follows a line break that ends the text. A line feed without a carriage
    // return gets none.
    QString out = indent;
    out += text;
    out.replace(u"\r\n"_s, u"\r\n"_s + indent);
    return out;
}

// The number after TAB, TABMOVE and SECTION: the rest of the line trimmed of blanks.
bool lineNumber(const QString &rest, double &value)
{
    const QString t = trimBlanks(rest).toUpper();
    if (!isNumericText(t))
        return false;
    value = numericValue(t);
    return true;
}

void addBuiltIn(RunContext &ctx, const QString &name, const QString &value)
{
    // Declare is not asked, so an existing name is overwritten. The Text type then makes Declare
    // refuse a prompt or DEFINE of the same name, except in a compile-only run.
    TokenClass &token = ctx.tokens.at(ctx.tokens.findOrAdd(name));
    token.DecisionType = Decision::Text;
    token.CanAllowEdit = false;
    token.WillAllowEdit = false;
    token.Prompt.clear();
    token.Default = value;
}

// The folder of a file path: up to the last "\" (or "/"); none without either.
std::optional<QString> folderOf(const QString &path)
{
    // C:\A\x.vbp gives C:\A. A path whose only separator comes first gives an empty folder, which
    // is not the same as none.
    const qsizetype at = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (at < 0)
        return std::nullopt;
    return path.left(at);
}

} // namespace

void Append(RunContext &ctx, QStringView text)
{
    if (!ctx.acting())
        return;
    const int target = ctx.cell(Cell::OutputTarget);
    if (target > Slot::Section4) {
        appendText(ctx.textSlot(target), text);
        return;
    }
    QString prefixed; // the text when a prefix or an indentation goes before it
    QStringView out = text;
    // The first text of a source line that is not blank takes the pending prefix, and prefixTaken
    // stops later pieces of the line from taking another. The slot then holds the separator: with
    // prefix ( and separator ; the items a and b come out as (a and ;b.
    if (ctx.flag(Flag::AtSourceLineStart) && !ctx.prefixTaken
        && (!isBlankOrTabs(text) || ctx.flag(Flag::NewLineOn))) {
        QString &pending = ctx.state.slot(Slot::PendingPrefix);
        if (!pending.isEmpty()) { // most lines have no prefix: their text goes as it is
            prefixed = pending;
            prefixed += text;
            out = prefixed;
        }
        // Done even when the prefix was empty, or the second item would lack its separator. A slot
        // that already shares the separator's data holds the same text and needs no assignment.
        if (const QString &separator = ctx.state.slot(Slot::Separator);
            !pending.isSharedWith(separator))
            pending = separator;
        ctx.flag(Flag::ListItemEmitted) = true;
        ctx.prefixTaken = true;
    }
    if (ctx.flag(Flag::AtOutputLineStart) && !out.isEmpty()) {
        const QString &indent = ctx.state.slot(Slot::LineIndent);
        if (!indent.isEmpty()) {
            // `out` may point into `prefixed`, but indented returns a new string before the
            // assignment replaces it. Coming after the prefix step, the indentation stands in
            // front of the prefix.
            prefixed = indented(out, indent);
            out = prefixed;
        }
        ctx.flag(Flag::AtOutputLineStart) = false;
    }
    appendText(ctx.textSlot(target), out);
    ctx.flag(Flag::LineHasOutput) = true;
}

int keywordNewLine(RunContext &ctx, qint16 code, bool alone)
{
    // <NEWLINEON> or <NEWLINEOFF>, alone on the line
    const bool on = code == Keyword::NewLineOn;
    if (!alone)
        return ctx.fail(RunMessage::notAlone(on ? u"NewLineOn"_s : u"NewLineOff"_s));
    ctx.flag(Flag::NewLineOn) = on;
    return Action::Continue;
}

int keywordTab(RunContext &ctx, qint16 code, const QString &rest)
{
    // <TAB> n or <TABMOVE> n
    double value = 0;
    if (!lineNumber(rest, value))
        return ctx.fail(u"Syntax error on 'TAB' Line"_s);
    if (qAbs(value) > 256)
        return ctx.fail(u"Maximum tab limit is 256"_s);
    const int n = int(roundHalfEven(value));
    QString &indent = ctx.state.slot(Slot::LineIndent);
    if (code == Keyword::Tab) {
        // A negative number ends the fixed indentation, while 0 keeps it fixed with no blanks.
        ctx.flag(Flag::FixedIndent) = n >= 0;
        indent = n > 0 ? QString(n, u' ') : QString();
        return Action::Continue;
    }
    // TABMOVE counts from the fixed indentation, or from zero if there is none. After TAB 4, a
    // move of 96 gives 100 blanks, 97 is an error and -6 leaves no indentation.
    if (!ctx.flag(Flag::FixedIndent)) {
        ctx.flag(Flag::FixedIndent) = true;
        indent.clear();
    }
    const qsizetype m = n + indent.size();
    if (m >= 101)
        return ctx.fail(u"Syntax error on 'SPC' Line"_s);
    indent = m < 1 ? QString() : QString(m, u' ');
    return Action::Continue;
}

int keywordSection(RunContext &ctx, const QString &rest)
{
    // <SECTION> n, n from 1 to 4
    double value = 0;
    if (!lineNumber(rest, value))
        return ctx.fail(u"Syntax error on 'SECTION' Line."_s);
    if (qAbs(value) > 5000)
        return ctx.fail(RunMessage::syntaxError());
    const int n = int(roundHalfEven(value));
    if (n < 1 || n > 4)
        return ctx.fail(u"Section must be between 1 and "_s + u"4"_s + u"."_s);
    ctx.cell(Cell::CurrentSection) = n;
    // While a list value or file name is being collected the target stays as it is; CLEAR later
    // switches to the section chosen here.
    if (ctx.cell(Cell::OutputTarget) <= Slot::Section4)
        ctx.cell(Cell::OutputTarget) = n;
    return Action::Continue;
}

int keywordList(RunContext &ctx, qint16 code, const QString &rest, QString &newRemainder)
{
    // <PREFIX> value, <PREFIXADD> value, <SEPARATOR> value, <SUFFIX> value, <CLEAR>
    if (code == Keyword::Clear) {
        // The suffix goes out as the new remainder, so the target must be the section again by
        // then. Emptying the pending prefix keeps a separator from being put before the suffix.
        ctx.cell(Cell::OutputTarget) = ctx.cell(Cell::CurrentSection);
        ctx.state.slot(Slot::PendingPrefix).clear();
        ctx.state.slot(Slot::Separator).clear();
        QString &suffix = ctx.state.slot(Slot::Suffix);
        // A list without items drops its suffix too. With items but an empty suffix, NewLineOn
        // still calls for a line break, and the text after it is indented as the start of a line.
        if (ctx.flag(Flag::ListItemEmitted)) {
            newRemainder = suffix;
            if (suffix.isEmpty() && ctx.flag(Flag::NewLineOn)) {
                ctx.textSlot(ctx.cell(Cell::CurrentSection)) += u"\r\n"_s;
                ctx.flag(Flag::AtOutputLineStart) = true;
            }
        }
        suffix.clear();
        return Action::Continue;
    }
    QString value;
    if (!readQuotedValue(ctx, rest, value))
        return Action::Error;
    switch (code) {
    case Keyword::Prefix:
        ctx.cell(Cell::OutputTarget) = Slot::PendingPrefix;
        ctx.state.slot(Slot::PendingPrefix).clear();
        ctx.flag(Flag::ListItemEmitted) = false;
        break;
    // Unlike PREFIX, this keeps the pending text and adds to it: ( and then x give (x, and after
    // an item the addition follows the separator.
    case Keyword::PrefixAdd:
        ctx.cell(Cell::OutputTarget) = Slot::PendingPrefix;
        ctx.flag(Flag::ListItemEmitted) = false;
        break;
    case Keyword::Separator:
        ctx.cell(Cell::OutputTarget) = Slot::Separator;
        ctx.state.slot(Slot::Separator).clear();
        break;
    default: // Suffix
        ctx.cell(Cell::OutputTarget) = Slot::Suffix;
        ctx.state.slot(Slot::Suffix).clear();
        break;
    }
    newRemainder = value;
    return Action::Continue;
}

int keywordOutputKind(RunContext &ctx, qint16 code, const QString &rest, QString &newRemainder)
{
    // <PROCEDURE>, <MODULE> file name, <FILE> file name
    if (code == Keyword::Procedure) {
        ctx.cell(Cell::OutputMode) = 1;
        return Action::Continue;
    }
    ctx.cell(Cell::OutputMode) = code == Keyword::Module ? 2 : 3;
    ctx.cell(Cell::OutputTarget) = Slot::OutputFileName;
    ctx.state.slot(Slot::OutputFileName).clear();
    newRemainder = rest;
    return Action::Continue;
}

int keywordDateFormat(RunContext &ctx, const QString &rest)
{
    // <DATEFORMAT>pattern
    ctx.state.slot(Slot::DatePattern) = rest;
    return Action::Continue;
}

int keywordDate(RunContext &ctx, const QString &textBefore, const QString &rest,
                QString &newRemainder)
{
    // text <DATE> text
    // The text before and the date are scanned again with the rest of the line; doubling
    // their left delimiters keeps them text, as they were.
    const QString &left = ctx.leftDelimiter;
    auto literal = [&](QString text) {
        return text.replace(left, left + left);
    };
    const QString date
        = formatDatePattern(QDateTime::currentDateTime(), ctx.state.slot(Slot::DatePattern));
    // `rest` has not been scanned yet, so its delimiters stay single and its keywords still work.
    // With < as left delimiter, a<b before the date goes back as a<<b.
    newRemainder = literal(textBefore) + literal(date) + rest;
    return Action::Continue;
}

int keywordEnd(RunContext &ctx, bool alone)
{
    // <END>, alone on the line
    if (!alone)
        return ctx.fail(RunMessage::notAlone(u"End"_s));
    // Moves the reading position past the end of the text, to 101 for 100 characters. A
    // compile-only run reads on, so the lines after END are covered as well.
    if (!ctx.compileOnly)
        ctx.state.readPosition = qint32(ctx.text.size()) + 1;
    return Action::Continue;
}

void addBuiltInNames(RunContext &ctx)
{
    QString projDir = QDir::currentPath();
    if (ctx.vbInstance) {
        QString fileName, error;
        // A failure drops the environment, which also makes the version 0 below. A project file
        // name without a folder leaves ProjDir at the current directory.
        if (!ctx.vbInstance->activeProjectFileName(fileName, error))
            ctx.vbInstance.reset(); // no usable environment for the rest of the run
        else if (const std::optional<QString> folder = folderOf(fileName))
            projDir = *folder;
    }
    if (!ctx.vbInstance)
        ctx.vbVersion = 0;
    addBuiltIn(ctx, u"ProjDir"_s, projDir);
    addBuiltIn(ctx, u"CurDir"_s, QDir::currentPath());
    addBuiltIn(ctx, u"VBVersion"_s, QString::number(ctx.vbVersion));
}

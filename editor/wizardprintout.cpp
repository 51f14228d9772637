/*
 * Turns a wizard's record into what printing needs: a list of styled lines for the page, or one
 * plain string for a file. Both take the delimiters line from the same helper, so page and file
 * show it alike. The page options are copied separately from the editor settings.
 */
#include "wizardprintout.h"

#include "editorsettings.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString delimitersLine(const WizardRecord &wizard)
{
    return u"Delimiters: "_s + wizard.LeftDelimiter + u"  "_s + wizard.RightDelimiter;
}

} // namespace

QList<PrintoutLine> wizardPrintoutHeader(const WizardRecord &wizard, const QString &folderPath)
{
    using L = PrintoutLine;
    // The list ends at the heading; the wizard text itself is not in it. With an empty folder path
    // the name still gets its leading backslash.
    return {
        {L::Heading, u"Name: "_s},
        {L::Wrapped, folderPath + u'\\' + wizard.Name},
        {L::Blank, {}},
        {L::Heading, delimitersLine(wizard)},
        {L::Blank, {}},
        {L::Heading, u"Description: "_s},
        {L::Wrapped, wizard.Description},
        {L::Blank, {}},
        {L::Heading, u"Usage Notes: "_s},
        {L::Wrapped, wizard.Help},
        {L::Blank, {}},
        {L::Heading, u"Wizard Text: "_s},
    };
}

QString wizardPrintFileText(const WizardRecord &wizard, const QString &folderPath,
                            const QString &text, bool selectionOnly)
{
    QStringList lines{u"Name: "_s + wizard.Name};
    if (!selectionOnly) {
        lines << u"Folder: "_s << folderPath << delimitersLine(wizard) << u"Description: "_s
              << wizard.Description << u"Usage Notes: "_s << wizard.Help;
    }
    lines << u"Wizard Text: "_s << text;
    // join puts CR LF only between the items, so the last one gets its own here.
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

PrintOptions editorPrintOptions(const EditorSettings &settings)
{
    // Fields not assigned below keep the defaults of PrintOptions.
    PrintOptions options;
    options.printHeader = settings.printHeader;
    options.printFooter = settings.printFooter;
    options.portraitMargins = settings.portraitMargins;
    options.landscapeMargins = settings.landscapeMargins;
    options.dateFormat = settings.dateFormat;
    return options;
}

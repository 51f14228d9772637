#pragma once

#include "core/printoptions.h"
#include "core/wizardrecord.h"

#include <QList>
#include <QString>

struct EditorSettings;

// One line of the block that describes a wizard ahead of its printed text.
struct PrintoutLine
{
    enum Kind {
        Heading, // bold, at the left margin
        Wrapped, // regular, wrapped at the width
        Blank,   // an empty line
    };
    Kind kind;
    QString text;
};

// The printed block: the path and name, the delimiters, the description and the usage notes,
// then the heading of the text. `folderPath` is the wizard's folder, empty when unknown.
QList<PrintoutLine> wizardPrintoutHeader(const WizardRecord &wizard, const QString &folderPath);

// What a print to file writes, each item on a line of its own (CR LF): the name, the folder,
// the delimiters, the description, the usage notes and `text`; with `selectionOnly` the name
// and `text` alone.
QString wizardPrintFileText(const WizardRecord &wizard, const QString &folderPath,
                            const QString &text, bool selectionOnly);

// The page layout of the editor's print jobs: its margins, header and footer switches and date
// format.
PrintOptions editorPrintOptions(const EditorSettings &settings);

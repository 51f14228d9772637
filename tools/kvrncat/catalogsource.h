#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The starter catalog as readable text: a folder of wizard files (".wzd") in sub-folders
// that are the catalog's folders, and a folder of code block files (".blk").
//
// A file is a header of "Key: value" lines, then sections that each start with a line
// "== Notes" or "== Text". Everything after "== Text" is the text, line feeds read as
// CR LF. Wizard keys: Description, Delimiters ("< >", "[ ]", or "none" for plain text),
// Favourite ("32", "16" or both). Code block keys: Prompt, Override ("yes" or "no").

struct SourceWizard
{
    QStringList folderPath; // folder names from the top down; empty for the root
    QString name;
    QString description;
    QString notes;
    QString text;
    QString leftDelimiter;
    QString rightDelimiter;
    bool favourite16 = false;
    bool favourite32 = false;
};

struct SourceCodeBlock
{
    QString name;
    QString prompt;
    QString text;
    bool allowOverride = false;
};

struct CatalogSource
{
    QList<SourceWizard> wizards;
    QList<SourceCodeBlock> codeBlocks;
};

// Reads `folder`/wizards and `folder`/codeblocks. Fails with a message naming the file and
// line of the first fault.
bool readCatalogSource(const QString &folder, CatalogSource &source, QString &errorText);

// Writes the source into a new catalog file at `path` (which must not exist yet).
bool writeCatalog(const CatalogSource &source, const QString &path, QString &errorText);

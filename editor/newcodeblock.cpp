/*
 * Vets the name of a code block and adds the block to the catalog, giving a text for the user when
 * either step fails.
 */
#include "newcodeblock.h"

#include "core/codeblock.h"
#include "core/dberror.h"
#include "core/textutil.h"
#include "engine/keywords.h"

using namespace Qt::StringLiterals;

QString codeBlockNameError(const QString &name)
{
    const QString trimmed = trimBlanks(name);
    if (trimmed.isEmpty())
        return u"A name entry is required."_s;
    KeywordInfo info;
    if (keywordLookup(trimmed, info))
        return u"A code block name can not be a keyword or a numeric."_s;
    if (trimmed.contains(u' '))
        return u"A code block name can not contain spaces"_s;
    return QString();
}

bool codeBlockCreate(const QString &name, QString &errorText)
{
    errorText = codeBlockNameError(name);
    if (!errorText.isEmpty())
        return false;
    int errorNumber = 0;
    if (codeBlockAdd({trimBlanks(name), QString(), QString(), false}, errorText, &errorNumber))
        return true;
    // Whether the name is taken is found out by the add itself, not by a look beforehand. Only the
    // duplicate key gets its own wording; other errors keep the text from codeBlockAdd.
    if (errorNumber == DbError::DuplicateKey)
        errorText = u"A 'code block' with this name already exists."_s;
    return false;
}

/*
 * Reads and writes the rows of CodeBlock as SQL text. Reads open a login, run one query through
 * openQuery and copy the fields out while the login lasts; writes queue a statement on the shared
 * statement list and hand it to DBExecute. After the insert, rows are addressed by name, not by
 * key.
 */
#include "codeblock.h"

#include "catalogdb.h"
#include "sqldatabase.h"
#include "textutil.h"

using namespace Qt::StringLiterals;

namespace {

// Runs a query of the open login; a failure gives the catalog's description of it.
bool openQuery(const QString &sql, Recordset &rows, QString &errorText)
{
    DbError error;
    if (dbConnection()->openRecordset(sql, rows, error))
        return true;
    errorText = describedError(dbDatabaseName(), error);
    return false;
}

} // namespace

bool codeBlockAdd(const CodeBlockRecord &block, QString &errorText, int *errorNumber)
{
    // Held to the end of the function, so that taking the new key and inserting the row fall
    // within one login.
    const DBLoginScope login;
    qint32 id = 0;
    if (!DBGetNewID(id, u"CodeBlock"_s, u"code_id"_s, errorText))
        return false;
    StatementList &statements = dbStatementList();
    // The key is filled in first and the four texts together in one pass, so a marker inside a
    // text is left alone: a block named "A%3" keeps its "%3" instead of receiving the prompt
    // there. Chained single calls would replace it. The text is quoted by hand around
    // encodeStoredText because DBQuote would drop its outer blanks.
    statements.add(u"Insert into CodeBlock (code_id, code_name, code_prompt, code_allow_ovr, "
                   "code_default) values (%1,%2,%3,%4,%5)"_s.arg(id)
                       .arg(DBQuote(block.name), DBQuote(block.prompt),
                            block.allowOverride ? u"True"_s : u"False"_s,
                            u'\'' + encodeStoredText(block.text) + u'\''));
    return DBExecute(statements, errorText, errorNumber);
}

bool codeBlockNames(QList<CodeBlockEntry> &entries, QString &errorText)
{
    entries.clear();
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    Recordset rows;
    if (!openQuery(u"Select code_name,code_id from CodeBlock order by  code_name"_s, rows,
                   errorText))
        return false;
    for (; !rows.eof(); rows.moveNext())
        entries.append(
            {trimBlanks(DBFieldText(rows.field(0))), qint32(rows.field(1).toLongLong())});
    return true;
}

bool codeBlockFind(const QString &name, CodeBlockRecord &block, bool &found, QString &errorText)
{
    // Set before anything can fail. No match is not an error: the result is true, `found` stays
    // false and `block` is left untouched.
    found = false;
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    Recordset rows;
    if (!openQuery(u"Select * from CodeBlock  where code_name = "_s + DBQuote(name), rows,
                   errorText))
        return false;
    found = !rows.eof();
    if (found) {
        block.name = DBFieldText(rows.collect(u"code_name"_s));
        block.prompt = DBFieldText(rows.collect(u"code_prompt"_s));
        block.text = DBFieldText(rows.collect(u"code_default"_s));
        block.allowOverride = DBFieldTrue(rows.collect(u"code_allow_ovr"_s));
    }
    return true;
}

bool codeBlockUpdate(const CodeBlockRecord &block, QString &errorText)
{
    StatementList &statements = dbStatementList();
    // The name only selects the row, so a block cannot be renamed through here.
    statements.add(u"Update CodeBlock set  code_prompt = "_s + DBQuote(block.prompt)
                   + u",  code_allow_ovr = "_s + (block.allowOverride ? u"1"_s : u"0"_s)
                   + u", code_default = "_s + DBQuote(block.text) + u" where code_name = "_s
                   + DBQuote(block.name));
    return DBExecute(statements, errorText);
}

bool codeBlockDelete(const QString &name, QString &errorText)
{
    StatementList &statements = dbStatementList();
    statements.add(u"Delete from CodeBlock where code_name = "_s + DBQuote(name));
    return DBExecute(statements, errorText);
}

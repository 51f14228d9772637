#include "codeblock.h"

#include "catalogdb.h"

using namespace Qt::StringLiterals;

bool codeBlockAdd(const CodeBlockRecord &block, QString &errorText, int *errorNumber)
{
    const DBLoginScope login;
    qint32 id = 0;
    if (!DBGetNewID(id, u"CodeBlock"_s, u"code_id"_s, errorText))
        return false;
    StatementList &statements = dbStatementList();
    statements.add(u"Insert into CodeBlock (code_id, code_name, code_prompt, code_allow_ovr, "
                   "code_default) values (%1,%2,%3,%4,%5)"_s.arg(id)
                       .arg(DBQuote(block.name), DBQuote(block.prompt),
                            block.allowOverride ? u"True"_s : u"False"_s,
                            u'\'' + encodeStoredText(block.text) + u'\''));
    return DBExecute(statements, errorText, errorNumber);
}

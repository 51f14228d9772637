// Fuzzes the interpreter with a wizard text, its delimiters and an answer script.
//
// Input: the first line holds the left delimiter, a tab and the right delimiter, optionally
// preceded by "!" for a compile-only run; then the wizard text, up to a line "~~~"; then the
// answer script. A run must end without crash or hang, with ErrorOffset from 1 to the text
// length + 3.

#include "core/codeblock.h"
#include "core/crlf.h"
#include "engine/answerscript.h"
#include "engine/wizardclass.h"
#include "fuzzcatalog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    openScratchCatalog();
    QString error;
    codeBlockAdd({u"Block"_s, QString(), u"line one\r\nline two"_s, false}, error);
    codeBlockAdd({u"Ask"_s, u"Question?"_s, u"proposed"_s, true}, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype firstBreak = input.indexOf(u'\n');
    QString head = firstBreak < 0 ? input : input.left(firstBreak);
    const QString body = firstBreak < 0 ? QString() : input.mid(firstBreak + 1);
    const bool compile = head.startsWith(u'!');
    if (compile)
        head.remove(0, 1);
    const QString left = head.section(u'\t', 0, 0).left(2);
    const QString right = head.section(u'\t', 1, 1).left(2);
    const qsizetype split = body.indexOf(u"\n~~~\n"_s);
    const QString text = toStoredText(split < 0 ? body : body.left(split));
    const QString answers = split < 0 ? QString() : body.mid(split + 5);

    AnswerScript script;
    QString error;
    if (!AnswerScript::parse(answers, script, error))
        script = AnswerScript();
    WizardClass engine;
    engine.setLeftDelimiter(left);
    engine.setRightDelimiter(right);
    engine.setText(text);
    engine.setName(u"Fuzz"_s);
    engine.setCompileOnly(compile);
    ScriptedRun run(engine, script);
    run.run(error);
    const qint32 offset = engine.ErrorOffset();
    if (engine.Processing() || offset < 1 || offset > text.size() + 3) {
        std::fprintf(stderr, "offset %d outside 1..%lld, processing %d\n", offset,
                     static_cast<long long>(text.size() + 3), int(engine.Processing()));
        std::abort();
    }
    return 0;
}

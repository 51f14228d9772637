/*
 * Runs the kvrnrun program as a child process on small wizard texts and checks its exit status,
 * the exact bytes of its output and its messages. A test writes its text and answers into a
 * temporary folder, passes their paths with that of a fresh test catalog, and compares the Outcome
 * that comes back. Status 0 stands for a finished run, 1 for a wizard or catalog error, and 2 for
 * wrong usage or output that could not be written. The tests that need a working folder or another
 * standard output start the process themselves. Wizards saved from the test itself need the
 * TestCatalog to exist first.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/crlf.h"
#include "core/wizardrecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The output is kept as raw bytes, so that CR LF pairs and broken characters are compared as they
// were written; the messages are decoded to text.
struct Outcome
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Outcome kvrnrun(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnrun"_s, args);
    p.write(input);
    // Closing the channel gives the child its end of input. Without it, a run that reads its text
    // from "-" would wait for more until the time is up.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

// Writes the bytes as they are, with no translation of line ends, and returns the full path for
// use as an argument. The folder is removed along with `dir`, so `dir` has to outlive the run.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

// kvrnrun as scripts use it: its options, output forms and exit statuses.
class tst_Kvrnrun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textModeRun();
    void jsonReport();
    void failedRun();
    void errorPlaces_data();
    void errorPlaces();
    void relativePaths();
    void usageErrors_data();
    void usageErrors();
    void catalogIsMetAtTheLogin();
    void catalogPathAndCompile();
    void standardInputAndPlainText();
    void inputAsStored_data();
    void inputAsStored();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
};

void tst_Kvrnrun::textModeRun()
{
    TestCatalog catalog;
    QTemporaryDir dir;
    // The text starts with a byte order mark and mixes LF with CR LF. The mark must not reach the
    // output, the prompt line leaves nothing behind, and both remaining lines end in CR LF.
    const QString wizard = writeFile(
        dir, u"w.txt"_s, "\xEF\xBB\xBF<PROMPT> FB,N,\"Who?\",\"World\"\nHello <N>!\nBye\r\n");
    // The answer replaces the prompt's default: "Linux" is expected where "World" would stand if
    // the prompt were merely accepted.
    const QString answers = writeFile(dir, u"a.txt"_s, "next Linux\n");
    const Outcome o
        = kvrnrun({u"--catalog"_s, catalog.path(), u"--answers"_s, answers, u"--text"_s, wizard});
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QByteArray("Hello Linux!\r\nBye\r\n"));
}

void tst_Kvrnrun::jsonReport()
{
    TestCatalog catalog;
    QTemporaryDir dir;
    // No answers are given, so the prompt keeps its preselected choice, number 1, which is "A".
    // That value then fills both the file name, A.txt, and the text.
    const QString wizard
        = writeFile(dir, u"w.txt"_s, "<PRM> SS,K,\"Kind?\",\"A\",\"B\",1\n<FILE> <K>.txt\n<K>\n");
    const Outcome o = kvrnrun({u"--json"_s, u"--catalog"_s, catalog.path(), u"--text"_s, wizard});
    QCOMPARE(o.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(o.out).object();
    QCOMPARE(json.value(u"returnCode"_s).toBool(), true);
    QCOMPARE(json.value(u"msg"_s).toString(), QString());
    // After a run without error the offset counts from 1 and points just past the text. With CR LF
    // the three lines take 30, 16 and 5 characters, 51 in all, so 52 is expected. Counting the
    // bare line feeds of the file would give 49.
    QCOMPARE(json.value(u"errorOffset"_s).toInt(),
             int(toStoredText(u"<PRM> SS,K,\"Kind?\",\"A\",\"B\",1\n"
                              "<FILE> <K>.txt\n<K>\n"_s)
                     .size())
                 + 1);
    QCOMPARE(json.value(u"errorLength"_s).toInt(), 0);
    QCOMPARE(json.value(u"result"_s).toString(), u"A\r\n"_s);
    QCOMPARE(json.value(u"cancelled"_s).toBool(), false);
    QCOMPARE(json.value(u"fileName"_s).toString(), u"A.txt"_s);
    QCOMPARE(json.value(u"outputMode"_s).toInt(), 3);
    // An empty array yields an undefined value here and so an empty object: a missing prompt fails
    // the comparisons below instead of crashing the test.
    const QJsonObject prompt = json.value(u"prompts"_s).toArray().at(0).toObject();
    QCOMPARE(prompt.value(u"name"_s).toString(), u"K"_s);
    QCOMPARE(prompt.value(u"type"_s).toString(), u"SS"_s);
    QCOMPARE(prompt.value(u"question"_s).toString(), u"Kind?"_s);
    QCOMPARE(prompt.value(u"choices"_s).toVariant().toStringList(), QStringList({u"A"_s, u"B"_s}));
    QCOMPARE(prompt.value(u"preselected"_s).toString(), u"_1_"_s);
    QCOMPARE(prompt.value(u"backEnabled"_s).toBool(), false);
    const QJsonObject results = json.value(u"results"_s).toArray().at(0).toObject();
    QCOMPARE(results.value(u"text"_s).toString(), u"A\r\n"_s);
    QCOMPARE(results.value(u"allowBack"_s).toBool(), true);
}

void tst_Kvrnrun::relativePaths()
{
    TestCatalog catalog;
    QTemporaryDir dir;
    writeFile(dir, u"w.txt"_s, "<A>\n<PROMPT> FB,Z,\"z\",\"zz\"\n");
    writeFile(dir, u"a.txt"_s, "next\n");
    QFile::copy(catalog.path(), dir.filePath(u"c.mdb"_s));
    QProcess p;
    // Only the child works in `dir`, so the three bare file names can be found there only if they
    // are resolved against its working folder.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnrun"_s,
            {u"--catalog"_s, u"c.mdb"_s, u"--answers"_s, u"a.txt"_s, u"--text"_s, u"w.txt"_s});
    QVERIFY(p.waitForFinished(60000));
    // The catalog was found (the message is the code block's, not the login's).
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(p.readAllStandardError())
                 .contains(u"Unable to find definition for 'A'"_s),
             "relative paths are read from the caller's folder");
}

void tst_Kvrnrun::failedRun()
{
    TestCatalog catalog;
    QTemporaryDir dir;
    // Places count from 1: in "x <Name" the unclosed delimiter is the third character. The first
    // line is complete before the error, so it is still expected on standard output.
    const QString wizard = writeFile(dir, u"w.txt"_s, "ok\nx <Name\n");
    const Outcome o = kvrnrun({u"--catalog"_s, catalog.path(), u"--text"_s, wizard});
    QCOMPARE(o.exitCode, 1);
    QCOMPARE(o.out, QByteArray("ok\r\n"));
    QCOMPARE(o.err.trimmed(), u"kvrnrun: line 2, column 3: Unmatched Delimiter"_s);
}

void tst_Kvrnrun::errorPlaces_data()
{
    QTest::addColumn<QString>("catalog");  // "test", "missing" or "text" (not a database)
    QTest::addColumn<QStringList>("args"); // WIZARD stands for the file of `text`
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // on standard error; %1 is the catalog's path

    const QString login = u"kvrnrun: Error occurred in DBLogin: "_s;
    QTest::newRow("catalog missing")
        << u"missing"_s << QStringList{u"CATALOG\\Greet"_s} << QByteArray()
        << login + u"The catalog file '%1' does not exist."_s;
    QTest::newRow("not a catalog")
        << u"text"_s << QStringList{u"Greet"_s} << QByteArray()
        << login + u"The file '%1' is not a catalog: file is not a database"_s;
    QTest::newRow("wizard not found") << u"test"_s << QStringList{u"Nope"_s} << QByteArray()
                                      << u"kvrnrun: Wizard not found: Nope"_s;
    // Compiling must report the same place as running does in failedRun, which uses the same text.
    QTest::newRow("compile error")
        << u"test"_s << QStringList{u"--compile"_s, u"--text"_s, u"WIZARD"_s}
        << QByteArray("ok\nx <Name\n") << u"kvrnrun: line 2, column 3: Unmatched Delimiter"_s;
    // The catalog met at a name of the text: the name is where the run stopped.
    QTest::newRow("catalog missing at a name")
        << u"missing"_s << QStringList{u"--text"_s, u"WIZARD"_s}
        << QByteArray("first line\na <Name>\n")
        << u"kvrnrun: line 2, column 4: Error occurred in DBLogin: "
           "The catalog file '%1' does not exist."_s;
}

void tst_Kvrnrun::errorPlaces()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    TestCatalog test;
    QTemporaryDir dir;
    QString path = test.path();
    if (catalog == u"missing"_s)
        path = dir.filePath(u"none.mdb"_s);
    else if (catalog == u"text"_s)
        path = writeFile(dir, u"text.mdb"_s, QByteArray("not a database\n").repeated(100));
    // Every row gets a wizard file, an empty one where `text` is empty, but only the rows with
    // WIZARD among their arguments pass its path on.
    args.replaceInStrings(u"WIZARD"_s, writeFile(dir, u"w.txt"_s, text));
    const Outcome o = kvrnrun(QStringList{u"--catalog"_s, path} + args);
    QCOMPARE(o.exitCode, 1);
    // Apart from white space at the ends the message must match in full, so anything more on
    // standard error fails the row.
    QCOMPARE(o.err.trimmed(), QString(message).replace(u"%1"_s, path));
}

void tst_Kvrnrun::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QString>("message");

    QTest::newRow("no wizard") << QStringList() << QByteArray() << u"no wizard"_s;
    QTest::newRow("unknown option")
        << QStringList{u"--fast"_s, u"X"_s} << QByteArray() << u"Unknown option 'fast'."_s;
    QTest::newRow("text and path")
        << QStringList{u"--text"_s, u"WIZARD"_s, u"X"_s} << QByteArray() << u"not both"_s;
    // A text file that cannot be found counts as wrong usage, with status 2, whereas a wizard
    // missing from the catalog ends with 1.
    QTest::newRow("missing text file") << QStringList{u"--text"_s, u"/nonexistent/w.txt"_s}
                                       << QByteArray() << u"/nonexistent/w.txt"_s;
    QTest::newRow("unknown action") << QStringList{u"--text"_s, u"WIZARD"_s} << QByteArray("jump\n")
                                    << u"answers line 1: unknown action"_s;
    // The prompt of the wizard in usageErrors is of type YN, and "maybe" is no value for it. The
    // action itself is known, so the message quotes the whole line.
    QTest::newRow("value that does not fit")
        << QStringList{u"--text"_s, u"WIZARD"_s} << QByteArray("next maybe\n")
        << u"answers line 1 (next maybe)"_s;
    QTest::newRow("close at a prompt") << QStringList{u"--text"_s, u"WIZARD"_s}
                                       << QByteArray("\nclose\n") << u"answers line 2 (close)"_s;
}

void tst_Kvrnrun::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, answers);
    QFETCH(QString, message);
    TestCatalog catalog;
    QTemporaryDir dir;
    const QString wizard = writeFile(dir, u"w.txt"_s, "<PROMPT> YN,Q,\"q?\",Yes\n<Q>\n");
    args.replaceInStrings(u"WIZARD"_s, wizard);
    // The rows without answers get no --answers option at all, so the errors they expect come from
    // the other arguments.
    if (!answers.isEmpty())
        args << u"--answers"_s << writeFile(dir, u"a.txt"_s, answers);
    args << u"--catalog"_s << catalog.path();
    const Outcome o = kvrnrun(args);
    QCOMPARE(o.exitCode, 2);
    QVERIFY2(o.err.contains(message), qPrintable(o.err));
}

void tst_Kvrnrun::catalogIsMetAtTheLogin()
{
    TestCatalog catalog;
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"none.mdb"_s);
    // This text has no name to look up, so the run ends with 0 although the catalog file does not
    // exist. A login made at the start of each run would break this.
    const QString plain = writeFile(dir, u"plain.txt"_s, "no names here\n");
    QCOMPARE(kvrnrun({u"--catalog"_s, missing, u"--text"_s, plain}).exitCode, 0);

    const QString named = writeFile(dir, u"named.txt"_s, "a <Name>\n");
    // With --json the login error is read from the report's msg field, not from standard error.
    const Outcome o = kvrnrun({u"--json"_s, u"--catalog"_s, missing, u"--text"_s, named});
    QCOMPARE(o.exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(o.out).object().value(u"msg"_s).toString(),
             u"Error occurred in DBLogin: The catalog file '%1' does not exist."_s.arg(missing));
}

void tst_Kvrnrun::catalogPathAndCompile()
{
    TestCatalog catalog;
    WizardRecord w;
    w.Name = u"Greet"_s;
    // The IF is left open on purpose: the run below still ends with 0 and prints "Hi you", with
    // the prompt's default for N, while --compile on the same wizard reports the missing Endif.
    w.Text = toStoredText(u"<PROMPT> FB,N,\"n?\",\"you\"\nHi <N>\n<IF> N = \"x\" THEN\n"_s);
    w.LeftDelimiter = u"<"_s;
    w.RightDelimiter = u">"_s;
    bool cancelled = false;
    QString error;
    QVERIFY(WizardSave(w, 0, cancelled, error));
    // The wizard is found both by its path, CATALOG\Greet, and further down by its name alone.
    const Outcome run = kvrnrun({u"--catalog"_s, catalog.path(), u"CATALOG\\Greet"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("Hi you\r\n"));
    const Outcome compiled = kvrnrun({u"--compile"_s, u"--catalog"_s, catalog.path(), u"Greet"_s});
    QCOMPARE(compiled.exitCode, 1);
    QVERIFY2(compiled.err.contains(u"'If' without 'Endif'."_s), qPrintable(compiled.err));
    const Outcome missing = kvrnrun({u"--catalog"_s, catalog.path(), u"Nope"_s});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(u"Wizard not found: Nope"_s), qPrintable(missing.err));
}

void tst_Kvrnrun::standardInputAndPlainText()
{
    TestCatalog catalog;
    // With an empty left delimiter nothing in the text is a command, so <IF> comes out as it went
    // in; only the line ends change.
    const Outcome o
        = kvrnrun({u"--catalog"_s, catalog.path(), u"--left"_s, QString(), u"--text"_s, u"-"_s},
                  "<IF> stays\nas is\n");
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QByteArray("<IF> stays\r\nas is\r\n"));
    // With [[ and ]] as delimiters, <x> is ordinary text. A doubled left delimiter, [[[[, prints
    // one [[, the DEFINE line prints nothing, and [[A]] gives 1.
    const Outcome brackets = kvrnrun({u"--catalog"_s, catalog.path(), u"--left"_s, u"[["_s,
                                      u"--right"_s, u"]]"_s, u"--text"_s, u"-"_s},
                                     "[[[[ <x>\n[[DEFINE]] A = 1\n[[A]]\n");
    QCOMPARE(brackets.exitCode, 0);
    QCOMPARE(brackets.out, QByteArray("[[ <x>\r\n1\r\n"));
}

void tst_Kvrnrun::inputAsStored_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("CR LF throughout") << QByteArray("one\r\ntwo\r\nthree");
    QTest::newRow("bare line feeds") << QByteArray("one\ntwo\n\nthree\n");
    // A CR is added only before a line feed that has none. The first line feed gains one, the
    // second already follows a CR, and the CRs that stand alone stay as they are.
    QTest::newRow("a line feed first, and CRs of their own") << QByteArray("\nr\rr\r\r\n\r");
    // Only the mark at the very start is dropped; the second one is a character of the text and
    // must come out again.
    QTest::newRow("a byte order mark, and one further on")
        << QByteArray("\xEF\xBB\xBFone\n\xEF\xBB\xBFtwo\r\n");
    // Characters cut off by a line break or by the end of the text must decode just as they do
    // when the whole text is decoded at once, which is how the expected output is made.
    QTest::newRow("broken UTF-8 before the line breaks")
        << QByteArray("a\xE2\nb\xF0\x9F\r\nc\xFF\n\xED\xA0\x80\r\n\xC3");
    QTest::newRow("characters outside the BMP") << QByteArray("\xF0\x9F\x98\x80\n\xC3\xA9\r\n");
    // The file is read a megabyte at a time, and decoded in pieces that end after a line feed.
    QByteArray crlf, mixed, marked;
    // The shift binds before the comparison: lines are added until crlf holds 3 << 20 bytes, which
    // is 3145728. The other two texts grow by the same lines.
    for (int i = 0; crlf.size() < 3 << 20; ++i) {
        const QByteArray line = "line " + QByteArray::number(i) + " \xE2\x82\xAC";
        crlf += line + "\r\n";
        mixed += line + (i % 5000 == 0 ? "\n" : "\r\n");
        // The first line goes without a mark, since a leading one would be dropped as the byte
        // order mark.
        marked += (i == 0 ? QByteArray() : QByteArray("\xEF\xBB\xBF")) + line + "\r\n";
    }
    QTest::newRow("three megabytes of CR LF lines") << crlf;
    QTest::newRow("three megabytes, a bare line feed now and then") << mixed;
    // Wherever a piece ends, the next one starts with a character that reads as a mark.
    QTest::newRow("three megabytes, every line but the first led by U+FEFF") << marked;
}

// A wizard file is read as its UTF-8 text without a leading byte order mark, with a CR
// before every line feed that has none: a plain-text run outputs it as it was read.
void tst_Kvrnrun::inputAsStored()
{
    QFETCH(QByteArray, bytes);
    TestCatalog catalog;
    QTemporaryDir dir;
    const QString wizard = writeFile(dir, u"w.txt"_s, bytes);
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Uses the core's own toStoredText on the whole text at once, so the program's reading in
    // pieces is measured against a single conversion.
    const QByteArray expected = toStoredText(QString::fromUtf8(text)).toUtf8();
    const QStringList args{u"--catalog"_s, catalog.path(), u"--left"_s, QString(), u"--text"_s};
    const Outcome fromFile = kvrnrun(args + QStringList{wizard});
    QCOMPARE(fromFile.exitCode, 0);
    QVERIFY(fromFile.out == expected);
    // The same bytes through standard input must give the same output as through a file.
    const Outcome fromInput = kvrnrun(args + QStringList{u"-"_s}, bytes);
    QCOMPARE(fromInput.exitCode, 0);
    QVERIFY(fromInput.out == expected);
}

void tst_Kvrnrun::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a short result") << QStringList() << QByteArray("Hello\n");
    // Twenty such lines make about two million bytes, against 120 for the short result, so a write
    // can fail while the run is still going on.
    QTest::newRow("a result written in pieces as it runs")
        << QStringList() << QByteArray(100000, 'x') + '\n';
    QTest::newRow("a report") << QStringList{u"--json"_s} << QByteArray("Hello\n");
}

// A full disk (or a reader gone) cuts the output short: the run does not end as if it had
// reached its reader.
void tst_Kvrnrun::outputThatCannotBeWritten()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, line);
    // /dev/full is a Linux device on which every write fails for lack of space. Where it does not
    // exist, the test is skipped.
    if (!QFileInfo::exists(u"/dev/full"_s))
        QSKIP("no /dev/full here");
    TestCatalog catalog;
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; i < 20; ++i)
        text += line;
    const QString wizard = writeFile(dir, u"w.txt"_s, text);
    QProcess p;
    // Standard output goes straight to the device, which the kvrnrun() helper has no way to set
    // up.
    p.setStandardOutputFile(u"/dev/full"_s);
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnrun"_s,
            options + QStringList{u"--catalog"_s, catalog.path(), u"--text"_s, wizard});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // The text itself runs without error, so status 2 comes from the failed output and sets it
    // apart from a failed wizard, which gives 1.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(
        QString::fromUtf8(p.readAllStandardError()).startsWith(u"kvrnrun: standard output: "_s));
}

QTEST_GUILESS_MAIN(tst_Kvrnrun)
#include "tst_kvrnrun.moc"

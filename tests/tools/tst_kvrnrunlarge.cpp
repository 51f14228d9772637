/*
 * Runs kvrnrun as a separate process on a generated text and compares its exit code and the
 * SHA-256 hashes of both output streams with fixed values. largeWizard builds that text from
 * nothing but the line count, so each run sees the same bytes and a hash can stand for the whole
 * output. sameOutput_data supplies one row per way of running the program, and Qt Test calls
 * sameOutput once for each row with a new catalog, folder and files. A change to the generated
 * text, the stored code blocks or an answer script can therefore change the expected hashes.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A wizard of `lines` body lines that uses most of the language: names of every prompt kind,
// code blocks (one that asks), blocks with ELSEIF and ELSE, lists, indentation, sections,
// doubled delimiters, an immediate prompt, questions declared along the way, text beyond
// Latin-1 (a character outside the basic plane included), lone carriage returns, and a mix
// of LF and CR LF line breaks; the last line has none.
QByteArray largeWizard(int lines)
{
    // Block and Ask are used in the body but not defined here; sameOutput stores them as code
    // blocks in the catalog.
    QString w = u"<PROMPT> FB,Alpha,\"First name?\",\"alpha\"\n"
                "<PROMPT> FB,Beta,\"Second name?\",\"b\u00e9ta\"\r\n"
                "<DEFINE> Gamma = \"gamma <Alpha>\"\n"
                "<PROMPT> YN,Flag,\"Include the blocks?\",Yes\n"
                "<PRM> SS,Kind,\"Kind?\",\"Class\",\"Module\",\"Form\",2\n"
                "<PROMPT> MS,Parts,\"Parts?\",\"A\",\"B\",\"C\",\"D\",1,3\n"
                "<REM> a comment with <Alpha>\n"_s;
    int question = 0;
    for (int i = 0; i < lines; ++i) {
        const QString n = QString::number(i);
        // The line break is chosen once per pass: LF for i = 3, 10, 17 and so on, CR LF for the
        // rest. All lines a pass adds through line() share it.
        const QString eol = i % 7 == 3 ? u"\n"_s : u"\r\n"_s;
        auto line = [&](const QString &text) {
            w += text + eol;
        };
        // Opens a block at i = 0, 10, 20 and so on; the check after the switch closes it at i = 9,
        // 19, 29. The test for the last pass there closes a block cut short: with 25 lines, the
        // one opened at 20 ends at 24.
        if (i % 10 == 0)
            line(u"<IF> Flag THEN"_s);
        switch (i % 13) {
        case 0:
            line(u"Line "_s + n + u": <Alpha> and <Beta> with <Gamma>;"_s);
            break;
        case 1:
            line(u"    indented "_s + n + u" <Alpha>"_s);
            break;
        case 2:
            line(u"doubled << delimiter "_s + n + u" <Beta> <<x>"_s);
            break;
        case 3:
            line(u"<Block> after "_s + n);
            break;
        case 4:
            // The emoji takes two UTF-16 units in the string and four bytes in the UTF-8 result.
            line(u"plain line "_s + n + u" \u00fcn\u00efc\u00f6d\u00e9 \U0001F600 \u20ac"_s);
            break;
        case 5:
            line(QString());
            break;
        case 6:
            // This block lies inside the surrounding Flag block and is closed in the same pass. At
            // i = 19, where the outer block ends too, the outer ELSE must come after this ENDIF to
            // belong to the right IF.
            line(u"<IF> Kind = 2 AND NOT Flag THEN"_s);
            line(u"kind two "_s + n);
            line(u"<ELSEIF> Parts = 3 OR Kind = \"Class\" THEN"_s);
            line(u"parts "_s + n + u" <Kind>"_s);
            line(u"<ELSE>"_s);
            line(u"other "_s + n);
            line(u"<ENDIF>"_s);
            break;
        case 7:
            for (const QString &piece :
                 {u"<NLF>"_s, u"<PREFIX>("_s, u"<SEPARATOR>\", \""_s, u"<SUFFIX>)"_s, u"<Alpha>"_s,
                  u"<Beta>"_s, n, u"<NLN>"_s, u"<CLEAR>"_s})
                line(piece);
            break;
        case 8:
            line(u"<TAB> 4"_s);
            line(u"  tabbed "_s + n + u" <Gamma>"_s);
            line(u"<TAB> -1"_s);
            break;
        case 9:
            // Both i % 13 and i % 1000 must be 9, which happens every 13000 passes: with 20000
            // lines, at 9 and 13009. Section 1 is selected again at once, so one line goes to
            // section 2 each time.
            if (i % 1000 == 9) {
                line(u"<SECTION> 2"_s);
                line(u"section two "_s + n + u" <Alpha>"_s);
                line(u"<SECTION> 1"_s);
            } else {
                line(u"<Alpha><Beta><Gamma>"_s);
            }
            break;
        case 10:
            line(u"a lone \r return "_s + n);
            break;
        case 11:
            line(u"asked <Ask> and <Flag>"_s);
            break;
        default:
            line(u"<Kind> <Alpha> "_s + n);
            break;
        }
        if (i % 10 == 9 || i == lines - 1) {
            line(u"<ELSE>"_s);
            line(u"skipped "_s + n);
            line(u"<ENDIF>"_s);
        }
        // With 20000 lines this holds at 1250, 3750 and so on up to 18750, which gives P1 to P8.
        // Each of these is a multiple of ten, so the question is declared inside the Flag part of
        // a block and used on the next line.
        if (i % 2500 == 1250) {
            const QString k = QString::number(++question);
            line(u"<PROMPT> FB,P"_s + k + u",\"Question "_s + k + u"?\",\"v"_s + k + u"\""_s);
            line(u"answer "_s + k + u": <P"_s + k + u">"_s);
        }
        // With 20000 lines this is pass 10000, between P4 at 8750 and P5 at 11250. The answer
        // scripts rely on that order.
        if (i == lines / 2) {
            line(u"<PRN> YN,Now,\"Right now?\",No"_s);
            line(u"<IF> Now THEN"_s);
            line(u"now"_s);
            line(u"<ENDIF>"_s);
        }
    }
    // No line break follows, so a tail that is to start on a line of its own has to begin with
    // one.
    w += u"last line <Alpha>"_s;
    return w.toUtf8();
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The file is closed when f goes out of scope, so the content is on disk before the caller starts
// the program. Empty content gives an empty file without a warning.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// The expected hashes belong to this size; another value also moves the questions and sections.
constexpr int Lines = 20000;

} // namespace

// kvrnrun on a large wizard gives, byte for byte, the output and messages that the engine has
// always given for it: in a normal run with and without answers (Back and Start among them,
// also from the results), a compile, a JSON report, from standard input, as plain text, and a
// run that fails near the end.
class tst_KvrnrunLarge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameOutput_data();
    void sameOutput();
};

void tst_KvrnrunLarge::sameOutput_data()
{
    QTest::addColumn<QStringList>("args"); // WIZARD and ANSWERS stand for the files
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QByteArray>("tail"); // added to the wizard
    QTest::addColumn<bool>("fromInput");  // the wizard on standard input
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // SHA-256 of standard output
    QTest::addColumn<QByteArray>("err"); // SHA-256 of standard error

    const QStringList text{u"--text"_s, u"WIZARD"_s};
    const QStringList answered{u"--answers"_s, u"ANSWERS"_s, u"--text"_s, u"WIZARD"_s};
    // Alpha, Flag, Beta, Kind, Parts, Ask, P1 to P4, Now, P5 ... are asked in this order.
    const QByteArray script = "next Ann\nnext no\nback\nnext yes\nnext Bob\nnext 1\nnext 2,4\n"
                              "start\nnext Cy\nnext\nnext\nnext 3\nnext 3\nnext own\n"
                              "next \\n two\\nlines \nnext\nback\nnext x\nnext\ndone\n"
                              "back\nnext late\n";
    // Rows that pass this as answers do not name the answers file, though sameOutput still writes
    // one.
    const QByteArray none;
    // The hash of no bytes at all: a row with it fails as soon as the program writes anything to
    // standard error.
    const QByteArray noErr = sha256({});

    QTest::newRow("defaults, no answers")
        << text << none << none << false << 0
        << QByteArray("fa46a2739f44a14dbb3ddc26f0e7246e81e3c99b285f689f72528f548798cad3") << noErr;
    QTest::newRow("answers with Back and Start")
        << answered << script << none << false << 0
        << QByteArray("fa884dee2dd3a3867f2165034c3711016baf4d8f5f0f81f3b52b48a85a9e7665") << noErr;
    QTest::newRow("JSON report of the answered run")
        << (QStringList{u"--json"_s} + answered) << script << none << false << 0
        << QByteArray("5ee894e30ba57c39f5e114e233e13ad4639648bcbeb4a45f70f1d74c0bc94418") << noErr;
    QTest::newRow("compile")
        << (QStringList{u"--compile"_s} + text) << none << none << false << 0
        << QByteArray("b758141abde0a4507f718756ccbd19d7b51054480e4d09b64d829daa22c97f80") << noErr;
    QTest::newRow("JSON report of the compile")
        << (QStringList{u"--json"_s, u"--compile"_s} + text) << none << none << false << 0
        << QByteArray("6446519ca8589aa78561a17baa462483acaf0f9d3cb37552f911d24eb4620f13") << noErr;
    // Expects the same hash as the row with defaults, since reading the wizard from standard input
    // must not change the output.
    QTest::newRow("standard input")
        << QStringList{u"--text"_s, u"-"_s} << none << none << true << 0
        << QByteArray("fa46a2739f44a14dbb3ddc26f0e7246e81e3c99b285f689f72528f548798cad3") << noErr;
    QTest::newRow("plain text")
        << (QStringList{u"--left"_s, QString()} + text) << none << none << false << 0
        << QByteArray("19b297c3236760d3e2df3a9814b60611926276b4e530dbcacc3915be83796080") << noErr;
    QTest::newRow("an error near the end")
        << text << none << QByteArray("\nstill <Alpha>\nx <Broken\nnever\n") << false << 1
        << QByteArray("22b4333c9e800caf9f88a6b41ee11402017bbd3070a07d22f59bbfad213e2cb9")
        << QByteArray("e1648376eddd9d1014119b6d4761605d025d41208bd7f2e785d76f34c3ff4711");
    // Standard output has the same hash as in the row with defaults, although the run ends with
    // exit code 1; the failure shows in the exit code and on standard error.
    QTest::newRow("a name without a definition near the end")
        << answered << QByteArray("next\nnext\n") << QByteArray("\n<Nowhere>\n") << false << 1
        << QByteArray("fa46a2739f44a14dbb3ddc26f0e7246e81e3c99b285f689f72528f548798cad3")
        << QByteArray("f1bd811d393b36f4431ccc8e1ae5f2b215927aeb39c797cf09a85e2237f8f3c2");
    QTest::newRow("answers used up before the last question")
        << answered << QByteArray("next Ann\nnext yes\nnext Bob\n") << none << false << 0
        << QByteArray("1eec6cbcc000b0b3c6371d6ef7af356c7ea1b347c76b807776e9f462792e575d") << noErr;
    QTest::newRow("cancelled at a question")
        << answered << QByteArray("next\nnext\nnext\ncancel\n") << none << false << 0
        << QByteArray("a32fc108e136cfdc69661e95da2e5717874eb7aaa79fa3242a0ed44bdcc03de2") << noErr;
}

void tst_KvrnrunLarge::sameOutput()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, answers);
    QFETCH(QByteArray, tail);
    QFETCH(bool, fromInput);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    // The stored text holds a line break and words between delimiters.
    QVERIFY(storeCodeBlock(u"Block"_s, u"first\r\n  second <not a name>"_s));
    QVERIFY(storeCodeBlock(u"Ask"_s, u"asked value"_s, true, u"What to ask?"_s));
    QTemporaryDir dir;
    const QByteArray wizard = largeWizard(Lines) + tail;
    // QFETCH made a local copy of the arguments, so putting in the paths leaves the row's data as
    // it was. The standard input row has no WIZARD argument, and the file written for it stays
    // unused.
    args.replaceInStrings(u"WIZARD"_s, writeFile(dir, u"large.txt"_s, wizard));
    args.replaceInStrings(u"ANSWERS"_s, writeFile(dir, u"answers.txt"_s, answers));

    // Declared after dir and catalog, so it is destroyed before them.
    QProcess p;
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnrun"_s,
            QStringList{u"--catalog"_s, catalog.path()} + args);
    if (fromInput)
        p.write(wizard);
    // Data still waiting is written first, then the program sees the end of its input. Without
    // this, a run that reads standard input would wait for more until the time limit below.
    p.closeWriteChannel();
    // Also false when the program could not be started. While waiting, QProcess keeps feeding the
    // input and collecting the output, so a full pipe does not stall a large run.
    QVERIFY(p.waitForFinished(120000));
    const QByteArray output = p.readAllStandardOutput();
    const QByteArray errors = p.readAllStandardError();
    // Checked before the exit code, which means nothing after a crash. The hashes come last
    // because a mismatch there tells only that something differs.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    QCOMPARE(sha256(output), out);
    QCOMPARE(sha256(errors), err);
}

QTEST_GUILESS_MAIN(tst_KvrnrunLarge)
#include "tst_kvrnrunlarge.moc"

/*
 * Checks the conversion between LF and CR LF text in one call, in two appended pieces and back
 * again. Each table row gives a widget text and its stored form, and one test runs all these
 * conversions on it.
 */
#include "core/crlf.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Line breaks between the widget form (LF) and the stored form (CR LF), whole and in pieces.
class tst_Crlf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedText_data();
    void storedText();
    void unchangedTextIsShared();
};

void tst_Crlf::storedText_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("stored");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no line break") << u"abc"_s << u"abc"_s;
    QTest::newRow("bare LF") << u"a\nb\n"_s << u"a\r\nb\r\n"_s;
    QTest::newRow("LF first") << u"\nx"_s << u"\r\nx"_s;
    QTest::newRow("LF only") << u"\n\n\n"_s << u"\r\n\r\n\r\n"_s;
    QTest::newRow("CR LF kept") << u"a\r\nb"_s << u"a\r\nb"_s;
    QTest::newRow("lone CR kept") << u"a\rb\r"_s << u"a\rb\r"_s;
    QTest::newRow("mixed") << u"a\r\nb\nc\r\rd\n\r\n"_s << u"a\r\nb\r\nc\r\rd\r\n\r\n"_s;
    QTest::newRow("a bare LF after many CR LF") << u"line\r\n"_s.repeated(40) + u"end\nlast"_s
                                                << u"line\r\n"_s.repeated(40) + u"end\r\nlast"_s;
    QTest::newRow("a bare LF after a long line")
        << u"x"_s.repeated(100) + u"\n\r\n"_s << u"x"_s.repeated(100) + u"\r\n\r\n"_s;
    // The first character takes two UTF-16 units, so the cutting loop also splits it in the
    // middle.
    QTest::newRow("beyond the basic plane")
        << u"\U0001F600\n\u00e9\n"_s << u"\U0001F600\r\n\u00e9\r\n"_s;
}

void tst_Crlf::storedText()
{
    QFETCH(QString, widget);
    QFETCH(QString, stored);
    QCOMPARE(toStoredText(widget), stored);
    // A widget text that already holds CR LF does not come back unchanged, so the expected text
    // has those pairs reduced to LF; a lone CR stays.
    QCOMPARE(toWidgetText(stored), QString(widget).replace(u"\r\n"_s, u"\n"_s));
    // Cut anywhere, CR and LF apart included, the pieces make the same text.
    for (qsizetype cut = 0; cut <= widget.size(); ++cut) {
        QString pieces;
        appendStoredText(pieces, QStringView(widget).left(cut));
        // With "a\r\nb" cut at 2, the target ends in CR when "\nb" arrives. The append must look
        // at that end, or it would give "a\r\r\nb".
        appendStoredText(pieces, QStringView(widget).sliced(cut));
        QCOMPARE(pieces, stored);
    }
}

void tst_Crlf::unchangedTextIsShared()
{
    const QString stored = u"one\r\ntwo\r\n"_s;
    // This compares addresses, not characters: text that needs no change must come back in the
    // same buffer.
    QCOMPARE(toStoredText(stored).constData(), stored.constData());
}

QTEST_GUILESS_MAIN(tst_Crlf)
#include "tst_crlf.moc"

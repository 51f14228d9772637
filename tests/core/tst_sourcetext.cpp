/*
 * Runs one table of byte sequences through decodeSourceText and encodeSourceText. Decoding yields
 * the text and fills a SourceTextFormat; the same object then steers the encoding, so the form
 * found on reading decides what is written.
 */
#include "core/sourcetext.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// A source file's bytes as text with CR LF line breaks and the form they came in, and that
// text written back in the same form.
class tst_SourceText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAndWrittenBack_data();
    void readAndWrittenBack();
};

void tst_SourceText::readAndWrittenBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<bool>("crLf");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("one byte order mark: not part of the text")
        << QByteArray("\xef\xbb\xbf' one\r\n") << u"' one\r\n"_s << true << true
        << QByteArray("\xef\xbb\xbf' one\r\n");
    QTest::newRow("a repeated byte order mark: the second is text")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf' one\r\n") << u"\ufeff' one\r\n"_s << true << true
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf' one\r\n");
    QTest::newRow("a byte order mark after the first character stays text")
        << QByteArray("x\xef\xbb\xbf\n") << u"x\ufeff\r\n"_s << false << false
        << QByteArray("x\xef\xbb\xbf\n");
    QTest::newRow("line feeds alone")
        << QByteArray("a\nb\n") << u"a\r\nb\r\n"_s << false << false << QByteArray("a\nb\n");
    // With no line break to go by, crLf is true, so lines added later end in CR LF.
    QTest::newRow("no line break: CR LF for what is added")
        << QByteArray("a") << u"a"_s << false << true << QByteArray("a");
    // Mixed breaks do not come back byte for byte: the more frequent kind, here two to one, is
    // used throughout.
    QTest::newRow("mostly line feeds, one CR LF: written with line feeds")
        << QByteArray("a\nb\r\nc\n") << u"a\r\nb\r\nc\r\n"_s << false << false
        << QByteArray("a\nb\nc\n");
    QTest::newRow("mostly CR LF, one line feed: written with CR LF")
        << QByteArray("a\r\nb\nc\r\n") << u"a\r\nb\r\nc\r\n"_s << false << true
        << QByteArray("a\r\nb\r\nc\r\n");
    // One of each is a tie, and CR LF wins it.
    QTest::newRow("as many of each: CR LF")
        << QByteArray("a\nb\r\n") << u"a\r\nb\r\n"_s << false << true << QByteArray("a\r\nb\r\n");
    // The byte E9 before a line feed is not valid UTF-8, so the whole input is read as
    // Windows-1252 and the first three bytes become ordinary characters. The literal is split
    // because the letters of "caf" are hex digits and would join the escape before them.
    QTest::newRow("Windows-1252: no byte order mark")
        << QByteArray("\xef\xbb\xbf"
                      "caf\xe9\n")
        << u"\u00ef\u00bb\u00bfcaf\u00e9\r\n"_s << false << false
        << QByteArray("\xef\xbb\xbf"
                      "caf\xe9\n");
}

void tst_SourceText::readAndWrittenBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, byteOrderMark);
    QFETCH(bool, crLf);
    QFETCH(QByteArray, written);
    SourceTextFormat format;
    QCOMPARE(decodeSourceText(bytes, format), text);
    QCOMPARE(format.byteOrderMark, byteOrderMark);
    QCOMPARE(format.crLf, crLf);
    QByteArray out;
    QString error;
    // Uses the format just decoded, not one built from the table.
    QVERIFY2(encodeSourceText(text, format, out, error), qPrintable(error));
    QCOMPARE(out, written);
}

QTEST_GUILESS_MAIN(tst_SourceText)
#include "tst_sourcetext.moc"

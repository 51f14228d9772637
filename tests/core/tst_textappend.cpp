#include "core/textappend.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// appendText gives what QString::append gives, whatever state the target's storage is in.
class tst_TextAppend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsAppend_data();
    void sameAsAppend();
};

void tst_TextAppend::sameAsAppend_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("prepare"); // what is done to the target first
    QTest::addColumn<QString>("piece");   // SELF: a part of the target itself

    const QString longText = u"0123456789"_s.repeated(50);
    QTest::newRow("null target") << QString() << u"none"_s << u"abc"_s;
    QTest::newRow("empty piece") << u"abc"_s << u"none"_s << QString();
    QTest::newRow("room reserved") << u"abc"_s << u"reserve"_s << u"defgh"_s;
    QTest::newRow("storage shared with a copy") << u"abc"_s << u"share"_s << u"def"_s;
    QTest::newRow("room at the start after a removal") << longText << u"chop front"_s << u"xyz"_s;
    QTest::newRow("a part of itself") << longText << u"reserve"_s << u"SELF"_s;
    QTest::newRow("beyond the basic plane")
        << u"\U0001F600"_s << u"none"_s << u"\u00e9\U0001F601"_s;
}

void tst_TextAppend::sameAsAppend()
{
    QFETCH(QString, start);
    QFETCH(QString, prepare);
    QFETCH(QString, piece);

    QString target = start;
    target.detach();
    QString copy; // keeps the storage shared when asked to
    if (prepare == u"reserve"_s)
        target.reserve(target.size() + 1000);
    else if (prepare == u"share"_s)
        copy = target;
    else if (prepare == u"chop front"_s)
        target.remove(0, 400);
    QString expected = target;
    expected.detach();
    auto pieceOf = [&piece](const QString &text) {
        return piece == u"SELF"_s ? QStringView(text).sliced(3, 40) : QStringView(piece);
    };
    for (int i = 0; i < 200; ++i) { // enough to outgrow any room reserved
        appendText(target, pieceOf(target));
        expected.append(pieceOf(expected));
    }
    QCOMPARE(target, expected);
    if (prepare == u"share"_s)
        QCOMPARE(copy, start);
}

QTEST_GUILESS_MAIN(tst_TextAppend)
#include "tst_textappend.moc"

#include "about/frmabout.h"

#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_About : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionLine_data();
    void versionLine();
    void window();
    void oneWindowAtATime();
};

void tst_About::versionLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("line");

    QTest::newRow("the caller's version") << u"Version 2.1.7"_s << u"Version 2.1.7"_s;
    QTest::newRow("small letters, shown as received") << u"version 3.0.1"_s << u"version 3.0.1"_s;
    QTest::newRow("blanks around count for the test only") << u"  VERSION 1"_s << u"  VERSION 1"_s;
    QTest::newRow("empty") << u""_s << u"Version 1.0.0"_s;
    QTest::newRow("too short") << u"Version"_s << u"Version 1.0.0"_s;
    QTest::newRow("unrelated") << u"--help"_s << u"Version 1.0.0"_s;
}

void tst_About::versionLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, line);
    QCOMPARE(aboutVersionLine(commandLine, u"1.0.0"_s), line);
}

void tst_About::window()
{
    frmAbout about(u"Version 4.5.6"_s);
    about.show();
    QCOMPARE(about.windowTitle(), u"About Quorvane Tesselo 97"_s);
    QCOMPARE(about.findChild<QLabel *>(u"Label1"_s)->text(), u"Quorvane Tesselo 97"_s);
    QCOMPARE(about.findChild<QLabel *>(u"lblVersion"_s)->text(), u"Version 4.5.6"_s);
    // The build's own pointer size, whatever the machine it runs on.
    const QString bits = sizeof(void *) == 8 ? u"64 bit build"_s : u"32 bit build"_s;
    QCOMPARE(about.findChild<QLabel *>(u"lBitSize"_s)->text(), bits);
    QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QTest::mouseClick(about.findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void tst_About::oneWindowAtATime()
{
    const QString program = QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnabt"_s;
    QProcess first;
    first.start(program, {u"Version"_s, u"9.9.9"_s});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            QLocalSocket probe;
            probe.connectToServer(aboutInstanceName());
            return probe.waitForConnected(100);
        }(),
        10000); // until it listens
    QVERIFY(first.state() == QProcess::Running);
    QProcess second;
    second.start(program);
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.state() == QProcess::Running); // the first window stays
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

QTEST_MAIN(tst_About)
#include "tst_about.moc"

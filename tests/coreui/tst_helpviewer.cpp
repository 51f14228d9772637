#include "core/ui/helpviewer.h"

#include <QDir>
#include <QTextBrowser>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_HelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The topics sit in the program folder; the test runs from its own.
        HelpViewer::setHelpFolder(QStringLiteral(KVRN_PROGRAM_DIR) + u"/help"_s);
    }
    void topics_data();
    void topics();
};

void tst_HelpViewer::topics_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("title");

    QTest::newRow("properties") << 119 << u"Wizard properties"_s;
    QTest::newRow("usage notes") << 261 << u"Usage notes"_s;
    QTest::newRow("contents") << 0 << u"Quorvane Tesselo 97 Help"_s;
    QTest::newRow("unknown number shows the contents") << 9999 << u"Quorvane Tesselo 97 Help"_s;
}

void tst_HelpViewer::topics()
{
    QFETCH(int, context);
    QFETCH(QString, title);
    HelpViewer *viewer = showHelp(context);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->browser()->documentTitle(), title);
    QCOMPARE(viewer->windowTitle(), title);
    QCOMPARE(showHelp(119), viewer); // one help window for the process
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_helpviewer.moc"

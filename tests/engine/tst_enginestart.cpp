// The engine program started by a user with a catalog path.

#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "engine/server/engineprogram.h"
#include "engine/ui/frmresults.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Starts the engine as a stand-alone program with lists of arguments and checks what the user gets
// to see. ScriptedMessages has to exist before standAloneStart, because it collects the messages
// asked during that call. The return value is 0 in all three tests, so a failed start shows only
// in those messages.
class tst_EngineStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutPathAsksForOne();
    void runsTheWizardInItsWindows();
    void reportsAPathThatLeadsNowhere();

private:
    TestCatalog m_catalog;
};

void tst_EngineStart::withoutPathAsksForOne()
{
    ScriptedMessages messages;
    QCOMPARE(standAloneStart({}), 0);
    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked[0].text,
             u"When running this application stand-alone you must specify the wizard path and "
             "the wizard name on the command line."_s);
}

void tst_EngineStart::runsTheWizardInItsWindows()
{
    QVERIFY(storeWizard(u"Hello There"_s, u"Hello\n"_s) > 0);
    ScriptedMessages messages;
    QString shown;
    // The path comes split at its blanks, as a shell hands it over.
    QTimer::singleShot(0, this, [&] {
        // Runs inside the event loop of standAloneStart. Closing the results lets that call
        // return, so the text is copied first.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *results = qobject_cast<frmResults *>(w); results && results->isVisible()) {
                shown = results->txtWizard()->toPlainText();
                results->close();
            }
        }
    });
    // The two arguments are joined with a blank to find "Hello There" again.
    QCOMPARE(standAloneStart({u"CATALOG\\Hello"_s, u"There"_s}), 0);
    QCOMPARE(shown, u"Hello\n"_s);
    QVERIFY(messages.asked.isEmpty());
}

void tst_EngineStart::reportsAPathThatLeadsNowhere()
{
    ScriptedMessages messages;
    QCOMPARE(standAloneStart({u"CATALOG\\Nowhere\\Wizard"_s}), 0);
    QCOMPARE(messages.asked.size(), 1);
    // Only the presence of a message is fixed, not its wording.
    QVERIFY(!messages.asked[0].text.isEmpty());
}

QTEST_MAIN(tst_EngineStart)
#include "tst_enginestart.moc"

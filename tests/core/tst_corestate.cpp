/*
 * Tests the message button sets, the answer given when no presenter is installed, the mouse
 * pointer stack and the start-up call. Button sets run from a table of numbers, captions and
 * default responses, while the other tests call the core directly. Presenter, pointer display,
 * insert mode and current directory belong to the whole process, so the tests that depend on them
 * set them first.
 */
#include "core/appinit.h"
#include "core/insertmode.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_CoreState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonSets_data();
    void buttonSets();
    void messageWithoutPresenterTakesTheDefault();
    void pointerStack();
    void appInit();
};

void tst_CoreState::buttonSets_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("defaultResponse");

    QTest::newRow("0") << 0 << QStringList{u"OK"_s} << 1;
    // 259 is 256 + 3: the 3 picks Yes, No, Cancel and the 256 makes the second button the default,
    // so the response is No, 7.
    QTest::newRow("259: Yes No Cancel, No default")
        << 259 << QStringList{u"&Yes"_s, u"&No"_s, u"Cancel"_s} << 7;
    QTest::newRow("292: Yes No, No default") << 292 << QStringList{u"&Yes"_s, u"&No"_s} << 7;
    QTest::newRow("515: Cancel default")
        << 515 << QStringList{u"&Yes"_s, u"&No"_s, u"Cancel"_s} << 2;
    QTest::newRow("519: Replace Append Cancel")
        << 519 << QStringList{u"&Replace"_s, u"&Append"_s, u"Cancel"_s} << 2;
    // 774 is 768 + 6, where 768 picks the fourth button, here Cancel, so the response is 2.
    QTest::newRow("774: four buttons")
        << 774 << QStringList{u"&Yes"_s, u"&No"_s, u"Yes to &All"_s, u"Cancel"_s} << 2;
    // 13 is 8 + 5, and only the 5 chooses the captions.
    QTest::newRow("8 to 255 use the low bits") << 13 << QStringList{u"&Retry"_s, u"Cancel"_s} << 4;
    QTest::newRow("other bits ignored") << (0x10000 | 4) << QStringList{u"&Yes"_s, u"&No"_s} << 6;
}

void tst_CoreState::buttonSets()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(int, defaultResponse);
    QStringList shown;
    for (const MessageButton &b : messageButtonSet(buttons))
        shown.append(b.caption);
    QCOMPARE(shown, captions);
    QCOMPARE(messageDefaultResponse(buttons), defaultResponse);
}

void tst_CoreState::messageWithoutPresenterTakesTheDefault()
{
    setMessagePresenter(nullptr);
    QCOMPARE(ShowMessage(u"Replace?"_s, 515, u"Wizard Save"_s), MessageResponse::Cancel);
    QCOMPARE(ShowMessage(u"Done."_s), MessageResponse::OK);
    QCOMPARE(defaultMessageTitle(), u"Quorvane Tesselo 97"_s);
}

void tst_CoreState::pointerStack()
{
    setPointerDisplay(nullptr);
    // Passing true drops the whole stack, so pointers left by earlier code cannot disturb the
    // counts below.
    PopMousePointer(true);
    QCOMPARE(currentMousePointer(), MousePointer::Default);
    PushMousePointer(MousePointer::Hourglass);
    PushMousePointer(MousePointer::Hourglass);
    QCOMPARE(currentMousePointer(), MousePointer::Hourglass);
    // Two pushes of the same pointer count as two entries, so one pop must still leave the
    // hourglass.
    PopMousePointer();
    QCOMPARE(currentMousePointer(), MousePointer::Hourglass);
    PopMousePointer();
    QCOMPARE(currentMousePointer(), MousePointer::Default);
    PopMousePointer(); // an empty stack gives the normal pointer
    QCOMPARE(currentMousePointer(), MousePointer::Default);
    PushMousePointer(MousePointer::Hourglass);
    PushMousePointer(MousePointer::Hourglass);
    PopMousePointer(true);
    QCOMPARE(currentMousePointer(), MousePointer::Default);
    QCOMPARE(mousePointerDepth(), 0);
}

void tst_CoreState::appInit()
{
    // Both settings start out different from what is checked below, so only AppInit() can make the
    // checks pass.
    setInsertMode(false);
    QDir::setCurrent(QDir::tempPath());
    AppInit();
    QVERIFY(InsertMode());
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    QCOMPARE(aboutProgramPath(), QCoreApplication::applicationDirPath() + u"/kvrnabt"_s);
}

QTEST_GUILESS_MAIN(tst_CoreState)
#include "tst_corestate.moc"

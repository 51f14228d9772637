// The setup window on the offscreen platform: its controls and captions, the choices it starts
// with, and what Register and Close do, with the messages answered by the test.

#include "stubprograms.h"
#include "support/testcatalog.h"

#include "setup/ui/form1.h"

#include "core/appinit.h"
#include "core/inifile.h"
#include "core/mousepointer.h"
#include "core/settings.h"
#include "core/ui/appicon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Searches the whole tree below the form by object name and yields null when no button bears that
// name. The callers use the result at once, so the names they pass must be those that
// controls_data() lists.
QAbstractButton *button(Form1 &form, const QString &name)
{
    return form.findChild<QAbstractButton *>(name);
}

// Sets all three boxes, whatever state they are in, because the form picks its starting choices
// from VB.INI and the program folder. A test that ticks only what it needs would depend on those.
void setChoices(Form1 &form, bool suite, bool addIn32, bool addIn16)
{
    button(form, u"chkOption(0)"_s)->setChecked(suite);
    button(form, u"chkOption(1)"_s)->setChecked(addIn32);
    button(form, u"chkOption(2)"_s)->setChecked(addIn16);
}

} // namespace

// The slots share no state: each test builds its own private settings home, and the form after it,
// as locals, so no test sees the settings of another. A slot ending in _data supplies the rows for
// the slot of the same name, which Qt Test then runs once for each row.
class tst_Form1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls_data();
    void controls();
    void window();
    void suiteIcon();
    void startingChoices_data();
    void startingChoices();
    void allBoxesClearedOnlyCompletes();
    void missingEngineStopsWithTheFolderHint();
    void registersUnderTheHourglass();
    void registerWhileRegisteringIsNotStarted();
    void resetsTheSettingsKeepingTheFavourites();
    void closeEnds();
    void closeWhileRegistering_data();
    void closeWhileRegistering();
};

// Each row pairs an object name with the exact caption. The other tests reach the boxes and
// buttons by these same names, so a renamed control shows up here with its name in the failure
// text.
void tst_Form1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("product name") << u"Label1(1)"_s << u"Quorvane Tesselo 97"_s;
    QTest::newRow("question") << u"Label1(0)"_s << u"What would you like to do:"_s;
    QTest::newRow("suite choice") << u"chkOption(0)"_s << u"Register Quorvane Tesselo 97."_s;
    QTest::newRow("32-bit choice")
        << u"chkOption(1)"_s << u"Register as a Visual Basic 32-bit add-in."_s;
    QTest::newRow("16-bit choice")
        << u"chkOption(2)"_s << u"Register as a Visual Basic 16-bit add-in."_s;
    QTest::newRow("Register") << u"Command1(0)"_s << u"Register"_s;
    QTest::newRow("Close") << u"Command1(1)"_s << u"Close"_s;
}

void tst_Form1::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    PrivateConfigHome config;
    Form1 form;
    QWidget *control = form.findChild<QWidget *>(name);
    // Stops the row before the null pointer is used below, and says which control is absent.
    QVERIFY2(control, qPrintable(name));
    // QLabel and QAbstractButton have no common base that offers text(), so the caption is read
    // through one of two casts. A row may therefore name only a label or some kind of button; a
    // control of another type would give a null pointer in the second branch.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QAbstractButton *>(control)->text(), text);
}

void tst_Form1::window()
{
    PrivateConfigHome config;
    Form1 form;
    QCOMPARE(form.objectName(), u"Form1"_s);
    QCOMPARE(form.windowTitle(), u"Quorvane Tesselo 97 Registration"_s);
    const Qt::WindowFlags flags = form.windowFlags();
    // The three title bar buttons are tested one by one, since a single test of the combined flags
    // would not tell which of them is present.
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // 5490 x 3270 twips at 15 twips a pixel.
    QCOMPARE(form.size(), QSize(366, 218));
    auto *title = form.findChild<QLabel *>(u"Label1(1)"_s);
    QVERIFY(title->font().italic());
    QCOMPARE(title->font().pointSizeF(), 13.5);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 160));
    QVERIFY(!form.findChild<QLabel *>(u"Image1"_s)->pixmap().isNull());
    // Centred on the screen.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so a window that is centred may still differ by one
    // from the centre of the screen. Only the horizontal position is compared.
    QVERIFY(qAbs(form.geometry().center().x() - screen.center().x()) <= 1);
}

// The icon comes from the resource of the windows' library, drawn from its scalable picture.
void tst_Form1::suiteIcon()
{
    PrivateConfigHome config;
    const QIcon picture(u":/icons/quorvane-tesselo-97.svg"_s);
    // Checked first, because a missing resource gives null pixmaps, and two null images compare
    // equal: the comparison with the window's icon could then pass without any picture.
    QVERIFY(!picture.pixmap(48, 48).isNull());
    setSuiteWindowIcon();
    Form1 form;
    QCOMPARE(form.windowIcon().pixmap(48, 48).toImage(), picture.pixmap(48, 48).toImage());
    QCOMPARE(form.findChild<QLabel *>(u"Image1"_s)->pixmap().toImage(),
             picture.pixmap(32, 32).toImage());
}

void tst_Form1::startingChoices_data()
{
    QTest::addColumn<QString>("vb32location");
    QTest::addColumn<QString>("vb16location");
    QTest::addColumn<bool>("devenvBeside"); // devenv in the program folder
    QTest::addColumn<bool>("addIn32");
    QTest::addColumn<bool>("addIn16");

    // QString() is a null string, for which startingChoices() writes no key at all. That differs
    // from the row with blanks, where the keys exist in VB.INI but hold nothing except spaces.
    QTest::newRow("no development environment")
        << QString() << QString() << false << false << false;
    QTest::newRow("the 32-bit one") << u"/opt/vb32"_s << QString() << false << true << false;
    QTest::newRow("the 16-bit one") << QString() << u"/opt/vb16"_s << false << false << true;
    QTest::newRow("both") << u"/opt/vb32"_s << u"/opt/vb16"_s << false << true << true;
    QTest::newRow("blanks alone name none") << u"   "_s << u" "_s << false << false << false;
    // VB.INI has no location here, so the 32-bit choice can only come from the program devenv
    // lying in the folder. The 16-bit choice stays off.
    QTest::newRow("devenv beside the suite, never started")
        << QString() << QString() << true << true << false;
}

void tst_Form1::startingChoices()
{
    QFETCH(QString, vb32location);
    QFETCH(QString, vb16location);
    QFETCH(bool, devenvBeside);
    QFETCH(bool, addIn32);
    QFETCH(bool, addIn16);
    PrivateConfigHome config;
    const QString vbIni = iniFilePath(u"VB.INI"_s);
    // isNull() and not isEmpty() decides whether the key is written, in line with the null strings
    // in the rows.
    if (!vb32location.isNull())
        QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"vb32location"_s, vb32location));
    if (!vb16location.isNull())
        QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"vb16location"_s, vb16location));
    StubProgramFolder folder;
    if (devenvBeside)
        QVERIFY(folder.add(u"devenv"_s));

    // Built last, as VB.INI and the folder have to be complete when the form works out its
    // choices.
    Form1 form(folder.path());
    // The suite's own box starts ticked in every row, whatever development environment is found.
    QVERIFY(button(form, u"chkOption(0)"_s)->isChecked());
    QCOMPARE(button(form, u"chkOption(1)"_s)->isChecked(), addIn32);
    QCOMPARE(button(form, u"chkOption(2)"_s)->isChecked(), addIn16);
}

void tst_Form1::allBoxesClearedOnlyCompletes()
{
    PrivateConfigHome config;
    // A marker: if the registration reset the settings, FontName would read back as the default
    // passed to getSetting() below and not as Courier.
    QVERIFY(saveSetting(appKey(), u"Wizard"_s, u"FontName"_s, u"Courier"_s));
    StubProgramFolder folder;
    // All five programs are present, so the empty start log at the end comes from the cleared
    // boxes and not from a missing file.
    for (const QString &program :
         {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s, u"kvrnadd"_s, u"kvrnad16"_s})
        QVERIFY(folder.add(program));
    ScriptedMessages messages;
    Form1 form(folder.path());
    setChoices(form, false, false, false);
    // click() runs the button's handler before it returns, so the messages and the start log can
    // be checked straight after it.
    button(form, u"Command1(0)"_s)->click();

    // The count comes before first(), which must not be called on an empty list.
    QCOMPARE(messages.asked.size(), 1);
    // Compared letter for letter. The unattended kvrnreg in tst_install.cpp is expected to print
    // the same sentence.
    QCOMPARE(messages.asked.first().text, u"Registration has completed succesfully."_s);
    QVERIFY(folder.starts().isEmpty());
    QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"FontName"_s, QString()), u"Courier"_s);
}

void tst_Form1::missingEngineStopsWithTheFolderHint()
{
    PrivateConfigHome config;
    StubProgramFolder folder;
    // Every program except kvrneng. With all three boxes ticked the others could be started, yet
    // the log must stay empty: the missing file has to be noticed before the first start, not when
    // its turn comes.
    for (const QString &program : {u"kvrnedt"_s, u"kvrnlib"_s, u"kvrnadd"_s, u"kvrnad16"_s})
        QVERIFY(folder.add(program));
    ScriptedMessages messages;
    Form1 form(folder.path());
    setChoices(form, true, true, true);
    button(form, u"Command1(0)"_s)->click();

    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked.first().text,
             u"File not found: "_s + folder.path()
                 + u"/kvrneng, make sure that all components of Quorvane Tesselo 97 are in the "
                   "same directory as this registration application."_s);
    QVERIFY(folder.starts().isEmpty());
}

void tst_Form1::registersUnderTheHourglass()
{
    PrivateConfigHome config;
    StubProgramFolder folder;
    for (const QString &program : {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s})
        QVERIFY(folder.add(program));
    ScriptedMessages messages;
    QList<int> pointers;
    // Runs while a message is up, so it records the pointer the user would see behind the
    // completion message.
    messages.whileShown = [&](const ScriptedMessages::Asked &) {
        pointers.append(currentMousePointer());
    };
    Form1 form(folder.path());
    // The form's own starter is kept and called from the wrapper, so the stub programs really run
    // and write their log. The wrapper captures locals by reference and may be called only while
    // this function is running.
    const ProgramStarter start = form.registration().starter;
    form.registration().starter = [&](const QString &path, StartKind kind) {
        pointers.append(currentMousePointer());
        return start(path, kind);
    };
    // With both add-in boxes cleared, kvrnadd and kvrnad16 are not needed in the folder. Three
    // starts and one message remain, which makes the four pointers expected below.
    setChoices(form, true, false, false);
    button(form, u"Command1(0)"_s)->click();

    QCOMPARE(folder.starts().size(), 3);
    // The hourglass while the programs start and while the completion shows; the normal
    // pointer after it.
    QCOMPARE(pointers, (QList<int>{MousePointer::Hourglass, MousePointer::Hourglass,
                                   MousePointer::Hourglass, MousePointer::Hourglass}));
    // A depth of zero shows that each hourglass set during the registration was taken back. One
    // left over would keep the pointer changed after the work is done.
    QCOMPARE(mousePointerDepth(), 0);
    QCOMPARE(currentMousePointer(), int(MousePointer::Default));
}

void tst_Form1::registerWhileRegisteringIsNotStarted()
{
    PrivateConfigHome config;
    StubProgramFolder folder;
    for (const QString &program : {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s})
        QVERIFY(folder.add(program));
    ScriptedMessages messages;
    Form1 form(folder.path());
    setChoices(form, true, false, false);
    const ProgramStarter start = form.registration().starter;
    // The user presses Register again while the first program starts.
    form.registration().starter = [&](const QString &path, StartKind kind) {
        // The click comes within each of the three starts, not just the first. If such a nested
        // click began a registration of its own, that would call this starter again, and the
        // counts below would go beyond three starts and one message.
        button(form, u"Command1(0)"_s)->click();
        return start(path, kind);
    };
    button(form, u"Command1(0)"_s)->click();

    QCOMPARE(folder.starts().size(), 3);
    QCOMPARE(messages.asked.size(), 1);
    // And afterwards Register works again.
    form.registration().starter = start;
    button(form, u"Command1(0)"_s)->click();
    // The log is only ever appended to, so the second registration adds its three lines to the
    // first three.
    QCOMPARE(folder.starts().size(), 6);
}

void tst_Form1::resetsTheSettingsKeepingTheFavourites()
{
    PrivateConfigHome config;
    // Points away from the program folder, so that the value the reset writes can be told from the
    // one that was there.
    QVERIFY(saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, u"/elsewhere/KVRN97.MDB"_s));
    QVERIFY(saveSetting(appKey(), u"General"_s, u"LastFolder"_s, u"12"_s));
    QVERIFY(saveSetting(appKey(), u"Result"_s, u"Top"_s, u"100"_s));
    QVERIFY(saveSetting(appKey(), u"AddIn32"_s, u"Count"_s, u"3"_s));
    StubProgramFolder folder;
    for (const QString &program : {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s})
        QVERIFY(folder.add(program));
    ScriptedMessages messages;
    Form1 form(folder.path());
    setChoices(form, true, false, false);
    button(form, u"Command1(0)"_s)->click();

    QCOMPARE(messages.asked.size(), 1);
    // Compares the section as a whole, not one key: that DatabaseName is its single entry also
    // proves that LastFolder is gone.
    QCOMPARE(
        IniFile::readSection(settingsFile(appKey()), u"General"_s),
        (QList<QPair<QString, QString>>{{u"DatabaseName"_s, folder.path() + u"/KVRN97.MDB"_s}}));
    QVERIFY(IniFile::readSection(settingsFile(appKey()), u"Result"_s).isEmpty());
    // AddIn32 is the section that has to survive the reset, while Result, seeded in the same way,
    // has to be empty.
    QCOMPARE(getSetting(appKey(), u"AddIn32"_s, u"Count"_s, QString()), u"3"_s);
}

void tst_Form1::closeEnds()
{
    PrivateConfigHome config;
    ScriptedMessages messages;
    StubProgramFolder folder;
    Form1 form(folder.path());
    form.show();
    // Without a window that was really shown, the check that it is no longer visible would prove
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    button(form, u"Command1(1)"_s)->click();
    QVERIFY(!form.isVisible());
    // result() is an int and QCOMPARE wants the same type on both sides, hence the conversion of
    // the enumerator.
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(messages.asked.isEmpty());
    QVERIFY(folder.starts().isEmpty());
}

void tst_Form1::closeWhileRegistering_data()
{
    QTest::addColumn<QString>("closedDuring"); // the program whose start Close comes in
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("byEscape"); // the Escape key instead of the Close button

    QTest::newRow("the engine's registration: nothing after it")
        << u"kvrneng /REGSERVER"_s << QStringList{u"kvrneng /REGSERVER"_s} << false;
    QTest::newRow("Escape in the engine's registration: as Close")
        << u"kvrneng /REGSERVER"_s << QStringList{u"kvrneng /REGSERVER"_s} << true;
    QTest::newRow("the library's registration: the add-ins not started")
        << u"kvrnlib /REGSERVER"_s
        << QStringList{u"kvrneng /REGSERVER"_s, u"kvrnedt /REGSERVER"_s, u"kvrnlib /REGSERVER"_s}
        << false;
    QTest::newRow("the 32-bit add-in's registration: its plain start not made")
        << u"kvrnadd /REGSERVER"_s
        << QStringList{u"kvrneng /REGSERVER"_s, u"kvrnedt /REGSERVER"_s, u"kvrnlib /REGSERVER"_s,
                       u"kvrnadd /REGSERVER"_s}
        << false;
    // The full order with all boxes ticked: three registrations for the suite, then for each
    // add-in its registration followed by a plain start, seven lines in all. The shorter lists
    // above are beginnings of this one, cut after the start in which Close came.
    const QStringList all{u"kvrneng /REGSERVER"_s,
                          u"kvrnedt /REGSERVER"_s,
                          u"kvrnlib /REGSERVER"_s,
                          u"kvrnadd /REGSERVER"_s,
                          u"kvrnadd"_s,
                          u"kvrnad16 /REGSERVER"_s,
                          u"kvrnad16"_s};
    QTest::newRow("the last start: no completion message") << u"kvrnad16"_s << all << false;
    QTest::newRow("Escape in the last start: no completion message after the window")
        << u"kvrnad16"_s << all << true;
}

// Close while a program starts: that start finishes, nothing after it runs, no message shows,
// and the window closes.
void tst_Form1::closeWhileRegistering()
{
    QFETCH(QString, closedDuring);
    QFETCH(QStringList, started);
    QFETCH(bool, byEscape);
    PrivateConfigHome config;
    StubProgramFolder folder;
    for (const QString &program :
         {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s, u"kvrnadd"_s, u"kvrnad16"_s})
        QVERIFY(folder.add(program));
    ScriptedMessages messages;
    Form1 form(folder.path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    setChoices(form, true, true, true);
    const ProgramStarter start = form.registration().starter;
    bool shownAfterClose = false;
    form.registration().starter = [&](const QString &path, StartKind kind) {
        const QString name = QFileInfo(path).fileName();
        // Rebuilds the line as the stub logs it, so that it can be compared with the row. In a
        // plain start the script leaves a blank after the name, which starts() trims away.
        const QString line = kind == StartKind::Registration ? name + u" /REGSERVER"_s : name;
        // The program runs to its end first, and Close arrives before the outcome is handed back.
        // The log therefore holds this start already, while for the form it is still under way.
        const StartOutcome outcome = start(path, kind);
        if (line == closedDuring) {
            if (byEscape)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                button(form, u"Command1(1)"_s)->click();
            // Still there while the start runs.
            shownAfterClose = form.isVisible();
        }
        return outcome;
    };
    button(form, u"Command1(0)"_s)->click();

    // Also false if no start matched the row's closedDuring, so a row with a wrong name fails here
    // and does not pass unnoticed.
    QVERIFY(shownAfterClose);
    QCOMPARE(folder.starts(), started);
    QVERIFY(messages.asked.isEmpty());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // The hourglass must be taken back on the way out through Close as well, not only after a
    // completed registration.
    QCOMPARE(mousePointerDepth(), 0);
}

// Creates a QApplication, which the widgets need before the first form is built. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_Form1)
#include "tst_form1.moc"

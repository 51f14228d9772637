/*
 * Drives the prompt dialog through its own controls and checks the text it builds, the layout of
 * its four modes and what it remembers. A helper opens the dialog with a mode and delimiters, then
 * clicks and types in controls found by name, while scripted messages answer its questions. OK
 * runs the checks first; only when they pass does it fill Result, set RC, store the options and
 * remember the texts. Options go through the settings and texts through a store shared within the
 * process, so both are reset before each test. Expected text comes from calling the builder
 * directly or from literals.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/insertmode.h"
#include "core/settings.h"
#include "core/ui/helpcontext.h"
#include "core/ui/twips.h"
#include "editor/promptbuilder.h"
#include "editor/promptoptions.h"
#include "editor/ui/frmprompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// Needed for test tables to hold a whole set of entries as one column.
Q_DECLARE_METATYPE(PromptEntries)

namespace {

// The fallback "missing" tells a key that was never written from one stored as an empty string, as
// GenSeparator is in settingsAndTextsCarryOver().
QString stored(const char *key)
{
    return getSetting(appKey(), u"Wizard"_s, QString::fromLatin1(key), u"missing"_s);
}

// The scripted messages are declared before the dialog, so they are in place when it is built and
// are destroyed after it. The mode and delimiters are set before show(), so a test meets the
// dialog already laid out for its mode.
struct Dialog
{
    ScriptedMessages messages;
    frmPrompt dialog;

    explicit Dialog(qint16 mode, const QString &left = u"<"_s, const QString &right = u">"_s)
    {
        dialog.PromptMode = mode;
        dialog.LeftDelimiter = left;
        dialog.RightDelimiter = right;
        dialog.show();
    }
    template<typename T>
    T *child(const QString &name) const
    {
        // The search goes by type as well as by name, so a control of another class also counts as
        // not found. qFatal ends the run there, which is why callers use the result without
        // checking it.
        T *w = dialog.findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit *box(const QString &name) const { return child<QLineEdit>(name); }
    // A click on the left of the button, where a check box or an option button has its box.
    void click(const QString &name)
    {
        auto *button = child<QAbstractButton>(name);
        // A check box takes clicks only on its box and caption, so a click in the middle of a wide
        // one could miss.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void ok() { click(u"MyCommand(0)"_s); }
    bool isTicked(int option) const
    {
        return child<QCheckBox>(u"DispOption(%1)"_s.arg(option))->isChecked();
    }
    // A control inside a hidden frame counts as hidden too, even if it was never hidden itself.
    bool shows(const QString &name) const { return child<QWidget>(name)->isVisible(); }

    // Fills the controls as a user would: the name typed, the boxes ticked by clicks.
    void enter(const PromptEntries &e)
    {
        QTest::keyClicks(box(u"txtName"_s), e.name);
        box(u"txtPrompt"_s)->setText(e.question);
        // A click toggles or moves a choice, so controls are clicked only where the entries differ
        // from the dialog's starting state: Yes chosen, no list box, new line on. The ifBlock
        // entry is not handled here, because the caller stores it as an option before the dialog
        // opens.
        if (!e.yes)
            click(u"optDefault(1)"_s);
        // The entries separate choices with carriage return and line feed, while the text widget
        // works with line feeds alone.
        child<QPlainTextEdit>(u"txtMLDefault"_s)->setPlainText(toWidgetText(e.choices));
        box(u"intDefault"_s)->setText(e.defaultChoices);
        box(u"txtDefault"_s)->setText(e.defaultText);
        if (e.listBlock)
            click(u"DispOption(1)"_s);
        box(u"txtPrefix"_s)->setText(e.prefix);
        box(u"txtSeparator"_s)->setText(e.separator);
        box(u"txtPostFix"_s)->setText(e.suffix);
        if (e.newLineOff)
            click(u"chkNewLine"_s);
    }
};

// Fields not named here keep the defaults of PromptEntries, so a row sets only what it is about.
PromptEntries entries(qint16 mode, const QString &name, const QString &question)
{
    PromptEntries e;
    e.mode = mode;
    e.name = name;
    e.question = question;
    return e;
}

// The access key of a caption, or a null character.
QChar accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            // Two ampersands stand for a printed one, so both are skipped: "A && &B" gives b.
            // Lower case makes "&S" and "&s" count as the same key, and an ampersand at the very
            // end has no key after it.
            if (caption.at(i + 1) != u'&')
                return caption.at(i + 1).toLower();
            ++i;
        }
    }
    return QChar();
}

} // namespace

class tst_FrmPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void sameTextAsTheLogic_data();
    void sameTextAsTheLogic();
    void modes_data();
    void modes();
    void captionsFitAndAccessKeysDiffer_data();
    void captionsFitAndAccessKeysDiffer();
    void listSetUpFollowsTheBoxes();
    void ifBlockOnlyForMultipleSelectShowsTheListBox();
    void checksKeepTheDialogOpen_data();
    void checksKeepTheDialogOpen();
    void severalDefaultsOfASingleSelect_data();
    void severalDefaultsOfASingleSelect();
    void aSecondOkWhileAskingIsIgnored();
    void settingsAndTextsCarryOver();
    void closeLeavesEverything_data();
    void closeLeavesEverything();
    void choicesBoxKeys();
    void singleLineBoxesSelectTheirText();

private:
    std::unique_ptr<PrivateConfigHome> m_home;
};

// Runs before each test function and again for each row of its table, so no row sees what another
// left behind.
void tst_FrmPrompt::init()
{
    m_home.reset(); // the folder before it comes back when it goes
    // Assigning without the reset above would create the new home first and destroy the old one
    // afterwards, which would bring the earlier folder back over the new one.
    m_home = std::make_unique<PrivateConfigHome>();
    // These texts live as long as the process and would otherwise fill the boxes of the next
    // test's dialog.
    rememberedPromptTexts() = {};
    // The mode is shared by the whole process too, and choicesBoxKeys() would leave it at
    // overwriting if it stopped halfway.
    setInsertMode(true);
}

// The rows lean on entries that are easy to spoil on the way through the controls: quotes, outer
// spaces, blank lines, delimiters of two characters and several defaults.
void tst_FrmPrompt::sameTextAsTheLogic_data()
{
    QTest::addColumn<PromptEntries>("entries");

    PromptEntries yesNo = entries(PromptKind::YesNo, u"Backup"_s, u"Make a \"backup\"?"_s);
    yesNo.left = u"[["_s;
    yesNo.right = u"]]"_s;
    QTest::newRow("yes/no, two-character delimiters") << yesNo;
    PromptEntries no = entries(PromptKind::YesNo, u"Overwrite"_s, u"Overwrite?"_s);
    no.yes = false;
    no.ifBlock = false;
    QTest::newRow("yes/no, No, no block") << no;
    PromptEntries single = entries(PromptKind::SingleSelect, u" Color "_s, u"Which colour?"_s);
    single.choices = u"Red\r\n\r\n  Green \r\nBlue"_s;
    single.defaultChoices = u"2"_s;
    QTest::newRow("single select, a blank line") << single;
    PromptEntries list = entries(PromptKind::MultipleSelect, u"Parts"_s, u"Which parts?"_s);
    list.choices = u"Get\r\nLet\r\nSet"_s;
    // Defaults are positions counted from 1, so this picks Get and Set.
    list.defaultChoices = u"1,3"_s;
    list.listBlock = true;
    list.prefix = u"Call Show(\""_s;
    list.separator = u"\", \""_s;
    list.suffix = u"\")"_s;
    list.newLineOff = true;
    QTest::newRow("multiple select, list set-up") << list;
    PromptEntries fill = entries(PromptKind::FillIn, u"Title"_s, u"Caption?"_s);
    fill.defaultText = u"  Say \"hi\" "_s;
    fill.left = u"<%"_s;
    fill.right = u"%>"_s;
    QTest::newRow("fill in the blank") << fill;
}

void tst_FrmPrompt::sameTextAsTheLogic()
{
    QFETCH(PromptEntries, entries);
    // The dialog reads its options on opening, so they are stored first. This is how the If Block
    // box gets the state the row asks for.
    savePromptOptions({entries.ifBlock, u"MyPrefix("_s, u")"_s, u","_s});
    Dialog d(entries.mode, entries.left, entries.right);
    d.enter(entries);
    d.ok();
    QVERIFY(d.messages.asked.isEmpty());
    QVERIFY(!d.dialog.isVisible());
    QVERIFY(d.dialog.RC);
    // The same entries go straight to the builder. A control that was not read, or was read into
    // the wrong field, makes the two texts differ; the wording itself is checked against literals
    // in other tests.
    const PromptBuild build = buildPrompt(entries);
    QCOMPARE(build.outcome, PromptBuild::Built);
    QCOMPARE(d.dialog.Result, build.text);
}

// Caption, help topic, which frames show and the height of each mode (twips of the design:
// 1755 high, the Yes/No frame 930 in place of the 345 of the default box, the choices frame
// 2400).
void tst_FrmPrompt::modes_data()
{
    // The heights come to 2340 twips for Yes/No, where the 930 frame replaces the 345 box, 4155
    // for the two modes with choices and 1755 for the blank to fill in.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("help");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<int>("height");

    const QStringList always{u"txtName"_s, u"txtPrompt"_s, u"MyCommand(0)"_s, u"MyCommand(1)"_s};
    QTest::newRow("Yes/No") << 1 << u"Insert Yes/No Prompt"_s << 131
                            << always + QStringList{u"grpTrueFalse"_s, u"DispOption(0)"_s}
                            << QStringList{u"txtDefault"_s, u"lDefault"_s, u"grpMultiLine"_s,
                                           u"DispOption(1)"_s, u"grpPrefix"_s}
                            << 1755 + 930 - 345;
    QTest::newRow("Single Select")
        << 2 << u"Insert Single Select Prompt"_s << 132
        << always + QStringList{u"grpMultiLine"_s, u"DispOption(0)"_s}
        << QStringList{u"txtDefault"_s, u"grpTrueFalse"_s, u"DispOption(1)"_s, u"grpPrefix"_s}
        << 1755 + 2400;
    QTest::newRow("Multiple Select")
        << 3 << u"Insert Multiple Select Prompt"_s << 133
        << always + QStringList{u"grpMultiLine"_s, u"DispOption(0)"_s, u"DispOption(1)"_s}
        << QStringList{u"txtDefault"_s, u"grpTrueFalse"_s, u"grpPrefix"_s} << 1755 + 2400;
    QTest::newRow("Fill in the Blank")
        << 4 << u"Insert 'Fill in the blank' Prompt"_s << 135
        << always + QStringList{u"txtDefault"_s, u"lDefault"_s}
        << QStringList{u"grpTrueFalse"_s, u"grpMultiLine"_s, u"DispOption(0)"_s, u"DispOption(1)"_s,
                       u"grpPrefix"_s}
        << 1755;
}

void tst_FrmPrompt::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(int, help);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(int, height);
    // The braces matter: with round brackets this line would declare a function taking a qint16
    // called mode instead of creating a dialog.
    Dialog d{qint16(mode)};
    QCOMPARE(d.dialog.windowTitle(), caption);
    QCOMPARE(helpContextFor(d.box(u"txtPrompt"_s)), help);
    for (const QString &name : shown)
        QVERIFY2(d.shows(name), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!d.shows(name), qPrintable(name));
    // The parts are added up in twips and converted once, so the rounding of single parts cannot
    // add up. At 96 dots per inch, 4155 twips are 277 pixels.
    QCOMPARE(d.dialog.height(), twipsToPixels(height));
    QCOMPARE(d.dialog.width(), twipsToPixels(6690));
    QVERIFY(d.child<QRadioButton>(u"optDefault(0)"_s)->isChecked());
    QCOMPARE(d.box(u"intDefault"_s)->text(), u"1"_s);
    // Asks the dialog which control would have the focus, which works even while its window is not
    // the active one.
    QCOMPARE(d.dialog.focusWidget(), d.box(u"txtName"_s));
    if (mode == PromptKind::YesNo) {
        // "Generate If Block" beside Yes, under the OK button.
        auto *ifBlock = d.child<QWidget>(u"DispOption(0)"_s);
        auto *yes = d.child<QWidget>(u"optDefault(0)"_s);
        QCOMPARE(ifBlock->x(), d.child<QWidget>(u"MyCommand(0)"_s)->x());
        // The Yes button's own position is relative to the frame around it, so its centre is
        // mapped to the dialog before the two are compared. One pixel is allowed for halving odd
        // heights.
        const int yesMiddle = yes->mapTo(&d.dialog, yes->rect().center()).y();
        QVERIFY(qAbs(ifBlock->geometry().center().y() - yesMiddle) <= 1);
    }
}

// In each mode, with the list set-up shown where there is one: every caption shown fits its
// control, every control lies inside the dialog, and no two access keys are the same.
void tst_FrmPrompt::captionsFitAndAccessKeysDiffer_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("Yes/No") << 1;
    QTest::newRow("Single Select") << 2;
    QTest::newRow("Multiple Select") << 3;
    QTest::newRow("Fill in the Blank") << 4;
}

void tst_FrmPrompt::captionsFitAndAccessKeysDiffer()
{
    QFETCH(int, mode);
    Dialog d{qint16(mode)};
    // Opens the list set-up, so that its captions and access keys are compared with the rest.
    if (mode == PromptKind::MultipleSelect)
        d.click(u"DispOption(1)"_s);
    QHash<QChar, QString> keys;
    const QRect inside = d.dialog.rect();
    for (QWidget *w : d.dialog.findChildren<QWidget *>()) {
        // Hidden controls are left out, since those of another mode may use an access key that is
        // taken here.
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        const QString name = w->objectName();
        // The corner is mapped to the dialog, so controls nested in frames are measured against
        // the same rectangle as the others.
        QVERIFY2(inside.contains(QRect(w->mapTo(&d.dialog, QPoint()), w->size())),
                 qPrintable(name));
        QString caption;
        if (auto *l = qobject_cast<QLabel *>(w))
            caption = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            caption = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            caption = g->title();
        if (caption.isEmpty())
            continue;
        // Push buttons are tried first because they are abstract buttons as well and would
        // otherwise be held to their size hint below.
        if (qobject_cast<QPushButton *>(w)) {
            // A push button's size hint has a minimum width of its own; its text must fit.
            const QString text = QString(caption).remove(u'&');
            // The ampersand is not drawn, so it is removed before measuring. The 8 pixels across
            // and 4 down leave room for the button's edge.
            QVERIFY2(w->fontMetrics().horizontalAdvance(text) + 8 <= w->width(), qPrintable(name));
            QVERIFY2(w->fontMetrics().height() + 4 <= w->height(), qPrintable(name));
        } else if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)) {
            QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(name));
            QVERIFY2(w->sizeHint().height() <= w->height(), qPrintable(name));
        }
        const QChar key = accessKey(caption);
        if (key.isNull())
            continue;
        QVERIFY2(!keys.contains(key),
                 qPrintable(u"%1 and %2 share '%3'"_s.arg(keys.value(key), name, key)));
        keys.insert(key, name);
    }
    // Guards against a loop that passes only because it found no captions to compare.
    QVERIFY(keys.size() >= 3);
}

void tst_FrmPrompt::listSetUpFollowsTheBoxes()
{
    Dialog d(PromptKind::MultipleSelect);
    const int normal = twipsToPixels(1755 + 2400);
    // The set-up frame adds 1425 and the gap above it 240, so the dialog grows from 4155 to 5820
    // twips.
    const int tall = twipsToPixels(1755 + 2400 + 1425 + 240);
    QVERIFY(d.isTicked(0));
    QVERIFY(d.shows(u"DispOption(1)"_s) && !d.isTicked(1));
    QVERIFY(!d.shows(u"grpPrefix"_s));
    QCOMPARE(d.dialog.height(), normal);

    d.click(u"DispOption(1)"_s);
    QVERIFY(d.shows(u"grpPrefix"_s));
    QCOMPARE(d.dialog.height(), tall);
    // The frame stands 240 below the choices frame.
    QCOMPARE(d.child<QWidget>(u"grpPrefix"_s)->y(), twipsToPixels(1290 + 345 + 2400 + 240));
    // No options have been stored in this test's settings, so these are the texts a new user
    // starts with.
    QCOMPARE(d.box(u"txtPrefix"_s)->text(), u"MyPrefix("_s);
    QCOMPARE(d.box(u"txtSeparator"_s)->text(), u","_s);
    QCOMPARE(d.box(u"txtPostFix"_s)->text(), u")"_s);
    QVERIFY(!d.child<QCheckBox>(u"chkNewLine"_s)->isChecked());

    d.click(u"DispOption(0)"_s); // the If Block off takes the list box and the frame away
    QVERIFY(!d.shows(u"DispOption(1)"_s));
    QVERIFY(!d.shows(u"grpPrefix"_s));
    QCOMPARE(d.dialog.height(), normal);

    d.click(u"DispOption(0)"_s); // and on again brings them back, the list box still ticked
    QVERIFY(d.shows(u"DispOption(1)"_s) && d.isTicked(1));
    QVERIFY(d.shows(u"grpPrefix"_s));
    QCOMPARE(d.dialog.height(), tall);
}

void tst_FrmPrompt::ifBlockOnlyForMultipleSelectShowsTheListBox()
{
    {
        // Clearing and ticking the If Block again goes through the path that brings the list box
        // back for a multiple select. For a single select it must stay hidden and the height
        // unchanged.
        Dialog d(PromptKind::SingleSelect);
        d.click(u"DispOption(0)"_s);
        d.click(u"DispOption(0)"_s);
        QVERIFY(d.isTicked(0));
        QVERIFY(!d.shows(u"DispOption(1)"_s));
        QCOMPARE(d.dialog.height(), twipsToPixels(1755 + 2400));
    }
    // Stored before the dialog is built, so it opens with the If Block off and therefore without
    // the list box, even in the mode that has one.
    saveSetting(appKey(), u"Wizard"_s, u"GenIFBlock"_s, 0);
    Dialog d(PromptKind::MultipleSelect);
    QVERIFY(!d.isTicked(0));
    QVERIFY(!d.shows(u"DispOption(1)"_s));
}

void tst_FrmPrompt::checksKeepTheDialogOpen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("defaults");
    QTest::addColumn<QString>("message");

    // Spaces alone do not make a name, and in the next row lines holding only spaces do not make a
    // choice.
    QTest::newRow("no name") << 1 << u"  "_s << QString() << u"1"_s
                             << u"A prompt name is required"_s;
    QTest::newRow("no choice") << 2 << u"Kind"_s << u"\n  \n"_s << u"1"_s
                               << u"At least one choice is required."_s;
    // The blank line is not counted, so the four lines give three choices and the message names 3
    // as the upper limit.
    QTest::newRow("a bad default") << 3 << u"Kind"_s << u"A\nB\n\nC"_s << u"0,1"_s
                                   << u"Default choice must be a value between 0 and 3."_s;
    QTest::newRow("a keyword as the name")
        << 4 << u"File"_s << QString() << u"1"_s
        << u"'File' is a keyword and may not be a prompt name."_s;
}

void tst_FrmPrompt::checksKeepTheDialogOpen()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, choices);
    QFETCH(QString, defaults);
    QFETCH(QString, message);
    Dialog d{qint16(mode)};
    d.box(u"txtName"_s)->setText(name);
    d.box(u"txtPrompt"_s)->setText(u"Question?"_s);
    d.child<QPlainTextEdit>(u"txtMLDefault"_s)->setPlainText(choices);
    d.box(u"intDefault"_s)->setText(defaults);
    // This prefix and the click below change options that OK would store. The checks further down
    // show that the failed OK stored neither of them.
    d.box(u"txtPrefix"_s)->setText(u"Changed("_s);
    d.click(u"DispOption(0)"_s);
    d.ok();
    QCOMPARE(d.messages.asked.size(), 1);
    QCOMPARE(d.messages.asked[0].text, message);
    QCOMPARE(d.messages.asked[0].buttons, 0);
    QVERIFY(d.dialog.isVisible());
    QVERIFY(!d.dialog.RC);
    QCOMPARE(d.dialog.Result, QString());
    // Nothing carries over from an OK that failed.
    QCOMPARE(stored("GenPrefix"), u"missing"_s);
    QCOMPARE(stored("GenIFBlock"), u"missing"_s);
    QCOMPARE(rememberedPromptTexts().question, QString());
}

// Yes makes the prompt a multiple select one, whose block has an if and an endif for each
// choice; No and Cancel leave the dialog open.
void tst_FrmPrompt::severalDefaultsOfASingleSelect_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MessageResponse::Yes);
    QTest::newRow("No") << int(MessageResponse::No);
    QTest::newRow("Cancel") << int(MessageResponse::Cancel);
}

void tst_FrmPrompt::severalDefaultsOfASingleSelect()
{
    QFETCH(int, answer);
    Dialog d(PromptKind::SingleSelect, u"[["_s, u"]]"_s);
    // The answer is queued before OK is pressed, because the question is asked and answered while
    // that click is still being handled.
    d.messages.answers = {answer};
    d.box(u"txtName"_s)->setText(u"Sizes"_s);
    d.box(u"txtPrompt"_s)->setText(u"Which sizes?"_s);
    d.child<QPlainTextEdit>(u"txtMLDefault"_s)->setPlainText(u"Small\nLarge"_s);
    d.box(u"intDefault"_s)->setText(u"1,2"_s);
    d.ok();
    QCOMPARE(d.messages.asked.size(), 1);
    QCOMPARE(d.messages.asked[0].text,
             u"Only 1 default is allowed for a single select prompt do you want to make this a "
             "multiple select prompt."_s);
    QCOMPARE(d.messages.asked[0].buttons, 515);
    QCOMPARE(d.messages.asked[0].title, u"CreatePrompt"_s);
    // After No or Cancel nothing may have been built or stored, and what follows applies only to
    // the converted prompt.
    if (answer != MessageResponse::Yes) {
        QVERIFY(d.dialog.isVisible());
        QVERIFY(!d.dialog.RC);
        QCOMPARE(stored("GenIFBlock"), u"missing"_s);
        return;
    }
    QVERIFY(!d.dialog.isVisible());
    QVERIFY(d.dialog.RC);
    // The kind has become MS although the dialog was opened for a single select, and both defaults
    // are kept. Each choice gets a block comparing the name with its position, 1 for Small and 2
    // for Large.
    const QString text = u"[[prompt]] MS,Sizes,\"Which sizes?\",\"Small\",\"Large\",1,2\r\n"
                         "[[if]] Sizes = 1 then \r\n\t[[']]\tSmall\r\n[[endif]]\r\n"
                         "[[if]] Sizes = 2 then \r\n\t[[']]\tLarge\r\n[[endif]]\r\n"_s;
    QCOMPARE(d.dialog.Result, text);
    TestCatalog catalog;
    EngineRun run;
    run.text = text;
    run.left = u"[["_s;
    run.right = u"]]"_s;
    // Matching the literal does not show that the text is valid, so the engine compiles it with
    // the same delimiters the dialog was given.
    run.compile = true;
    const QJsonObject report = run.run();
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));
}

void tst_FrmPrompt::aSecondOkWhileAskingIsIgnored()
{
    Dialog d(PromptKind::SingleSelect);
    d.box(u"txtName"_s)->setText(u"S"_s);
    d.child<QPlainTextEdit>(u"txtMLDefault"_s)->setPlainText(u"A\nB"_s);
    d.box(u"intDefault"_s)->setText(u"1,2"_s);
    d.messages.answers = {MessageResponse::No, MessageResponse::No};
    // The second click arrives while the first is still waiting for its answer. It is made only
    // during the first question, so the OK pressed later does not click again from inside its own
    // question, when the count is already 2.
    d.messages.whileShown = [&](const ScriptedMessages::Asked &) {
        if (d.messages.asked.size() == 1)
            d.ok();
    };
    d.ok();
    QCOMPARE(d.messages.asked.size(), 1);
    d.ok(); // once answered, OK is handled again
    QCOMPARE(d.messages.asked.size(), 2);
    QVERIFY(d.dialog.isVisible());
}

void tst_FrmPrompt::settingsAndTextsCarryOver()
{
    {
        Dialog d(PromptKind::MultipleSelect);
        QCOMPARE(d.box(u"txtPrompt"_s)->text(), QString());
        d.box(u"txtName"_s)->setText(u"Parts"_s);
        d.box(u"txtPrompt"_s)->setText(u" Which parts? "_s);
        d.child<QPlainTextEdit>(u"txtMLDefault"_s)->setPlainText(u"Get\nLet"_s);
        d.click(u"DispOption(1)"_s);
        d.box(u"txtPrefix"_s)->setText(u" Call("_s);
        d.box(u"txtSeparator"_s)->setText(QString());
        d.box(u"txtPostFix"_s)->setText(u") "_s);
        // The order matters: the list box has to be clicked while it is still shown, and clearing
        // the If Block hides it.
        d.click(u"DispOption(0)"_s);
        d.ok();
        QVERIFY(d.dialog.RC);
        // The question is trimmed in the built text, while the box's own content is remembered
        // with its spaces, as the next dialog shows.
        QCOMPARE(d.dialog.Result,
                 u"<prompt> MS,Parts,\"Which parts?\",\"Get\",\"Let\",1"_s); // no block
    }
    QCOMPARE(stored("GenIFBlock"), u"0"_s);
    QCOMPARE(stored("GenPrefix"), u" Call("_s);
    // An empty separator is stored as such. Were it left out, "missing" would come back here and
    // the next dialog would not open with the box empty.
    QCOMPARE(stored("GenSeparator"), QString());
    QCOMPARE(stored("GenPostfix"), u") "_s);

    {
        Dialog d(PromptKind::FillIn);
        // The name is the one text that starts empty again. The question and the choices return,
        // the latter even though this mode hides their box.
        QCOMPARE(d.box(u"txtName"_s)->text(), QString());
        QCOMPARE(d.box(u"txtPrompt"_s)->text(), u" Which parts? "_s);
        QCOMPARE(d.child<QPlainTextEdit>(u"txtMLDefault"_s)->toPlainText(), u"Get\nLet"_s);
        QCOMPARE(d.box(u"txtPrefix"_s)->text(), u" Call("_s);
        QCOMPARE(d.box(u"txtSeparator"_s)->text(), QString());
        QVERIFY(!d.isTicked(0));
        d.box(u"txtName"_s)->setText(u"Title"_s);
        d.box(u"txtPrompt"_s)->setText(u"Caption?"_s);
        d.box(u"txtDefault"_s)->setText(u"Main"_s);
        d.ok();
        QCOMPARE(d.dialog.Result, u"<prompt> FB,Title,\"Caption?\",\"Main\""_s);
    }
    Dialog d(PromptKind::SingleSelect);
    // The latest question replaces the earlier one, while the choices have come through a dialog
    // that never showed them.
    QCOMPARE(d.box(u"txtPrompt"_s)->text(), u"Caption?"_s);
    QCOMPARE(d.box(u"txtDefault"_s)->text(), u"Main"_s);
    QCOMPARE(d.child<QPlainTextEdit>(u"txtMLDefault"_s)->toPlainText(), u"Get\nLet"_s);
    QCOMPARE(d.box(u"intDefault"_s)->text(), u"1"_s);
}

void tst_FrmPrompt::closeLeavesEverything_data()
{
    QTest::addColumn<bool>("escape"); // else the Close button
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
}

void tst_FrmPrompt::closeLeavesEverything()
{
    QFETCH(bool, escape);
    Dialog d(PromptKind::YesNo);
    d.box(u"txtName"_s)->setText(u"Ok"_s);
    d.box(u"txtPrompt"_s)->setText(u"Sure?"_s);
    // The key goes to a text box, which leaves Escape alone, so it passes up to the dialog and
    // closes it.
    if (escape)
        QTest::keyClick(d.box(u"txtPrompt"_s), Qt::Key_Escape);
    else
        d.click(u"MyCommand(1)"_s);
    QVERIFY(!d.dialog.isVisible());
    QVERIFY(!d.dialog.RC);
    QCOMPARE(d.dialog.Result, QString());
    QCOMPARE(stored("GenIFBlock"), u"missing"_s);
    QCOMPARE(rememberedPromptTexts().question, QString());
}

void tst_FrmPrompt::choicesBoxKeys()
{
    Dialog d(PromptKind::SingleSelect);
    // Focus changes reach the controls only in an active window, and the default button follows
    // them.
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    auto *ok = d.child<QPushButton>(u"MyCommand(0)"_s);
    auto *choices = d.child<QPlainTextEdit>(u"txtMLDefault"_s);
    auto *insOvr = d.child<QLabel>(u"lblInsOvr"_s);
    QCOMPARE(insOvr->text(), u"INS"_s);
    QVERIFY(ok->isDefault());
    choices->setFocus();
    // While the choices box has the focus Enter has to start a new line, so OK gives up being the
    // default button.
    QVERIFY(!ok->isDefault());
    QTest::keyClicks(choices, u"Red"_s);
    QTest::keyClick(choices, Qt::Key_Return);
    QTest::keyClicks(choices, u"Green"_s);
    QVERIFY(d.dialog.isVisible());
    QVERIFY(d.messages.asked.isEmpty());
    QCOMPARE(choices->toPlainText(), u"Red\nGreen"_s);
    QTest::keyClick(choices, Qt::Key_Insert);
    QCOMPARE(insOvr->text(), u"OVR"_s);
    QVERIFY(!InsertMode());
    // Home goes to the start of the second line, where the two letters replace "Gr" and turn Green
    // into Bleen.
    QTest::keyClick(choices, Qt::Key_Home);
    QTest::keyClicks(choices, u"Bl"_s); // overwrites
    QCOMPARE(choices->toPlainText(), u"Red\nBleen"_s);
    QTest::keyClick(choices, Qt::Key_Insert);
    // Inserting is on again before the name is typed. The label follows the key each time.
    QCOMPARE(insOvr->text(), u"INS"_s);

    d.box(u"txtName"_s)->setFocus();
    QVERIFY(ok->isDefault());
    QTest::keyClicks(d.box(u"txtName"_s), u"Color"_s);
    QTest::keyClick(d.box(u"txtName"_s), Qt::Key_Return); // Enter presses OK
    QVERIFY(!d.dialog.isVisible());
    // An empty question is accepted and written as a pair of quotes. The comparison stops at the
    // first if, since this test is about the keys and not the block.
    QVERIFY(d.dialog.Result.startsWith(u"<prompt> SS,Color,\"\",\"Red\",\"Bleen\",1\r\n<if>"_s));
}

void tst_FrmPrompt::singleLineBoxesSelectTheirText()
{
    Dialog d(PromptKind::MultipleSelect);
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    // Opens the frame that holds the separator box, which could not be clicked while hidden.
    d.click(u"DispOption(1)"_s);
    for (const QString &name : {u"txtPrompt"_s, u"intDefault"_s, u"txtSeparator"_s}) {
        QLineEdit *box = d.box(name);
        box->setText(u"some text"_s);
        // The focus is moved away first, so that the click is what brings it into the box.
        d.box(u"txtName"_s)->setFocus();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        // A click places the caret and drops a selection, so pending events are run to let a
        // selection made after the click take effect.
        QCoreApplication::processEvents();
        QVERIFY2(box->hasFocus(), qPrintable(name));
        QCOMPARE(box->selectedText(), u"some text"_s);
    }
}

QTEST_MAIN(tst_FrmPrompt)
#include "tst_frmprompt.moc"

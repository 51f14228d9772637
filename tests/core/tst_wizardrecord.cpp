/*
 * Saves wizard records to a catalog, loads them back and checks the stored rows, error texts, the
 * question before a replacement, the mouse pointer and the setting that names the current folder.
 * The tests build records with helpers, pass them through the wrappers save and load, and look
 * into the database through a TestCatalog that they create first. A save writes the wizard's ID
 * back into the record, and later steps take it from there. The second argument of save is the ID
 * of the wizard to write over, or 0 for a new one.
 */
#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/settings.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The default text contains the delimiters < and > and ends in a line break, so a plain sample
// already carries characters that storage must keep.
WizardRecord sample(const QString &name, const QString &text = u"Hello <Name>\r\n"_s)
{
    WizardRecord w;
    w.TreeID = -1;
    w.Name = name;
    w.Description = u"A sample"_s;
    w.Help = u"Run it."_s;
    w.Text = text;
    w.LeftDelimiter = u"<"_s;
    w.RightDelimiter = u">"_s;
    return w;
}

// Wraps WizardSave so that a test names only the results it wants. A failure is logged only if it
// was not a cancel and the caller did not ask for the error text; tests that expect a failure pass
// error and keep the log quiet.
bool save(WizardRecord &w, qint32 existing, QString *error = nullptr, bool *cancelled = nullptr,
          int *number = nullptr)
{
    bool c = false;
    QString e;
    const bool ok = WizardSave(w, existing, c, e, number);
    if (error)
        *error = e;
    if (cancelled)
        *cancelled = c;
    if (!ok && !c && !error)
        qWarning("WizardSave: %s", qPrintable(e));
    return ok;
}

// Returns the record even when loading failed, so a caller has to look at error or at Exists to
// tell the difference.
WizardRecord load(qint32 id, QString *error = nullptr)
{
    WizardRecord w;
    w.ID = id;
    QString e;
    if (!WizardLoad(w, e) && !error)
        qWarning("WizardLoad: %s", qPrintable(e));
    if (error)
        *error = e;
    return w;
}

// Text of a given length, with a recognisable pattern that shows misplaced pieces.
QString patterned(qsizetype length)
{
    // The pattern repeats every 23 characters, which does not divide the piece length of 32768.
    // The second piece therefore starts at a different letter (32768 % 23 is 16, a q), and swapped
    // or repeated pieces change the text.
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text.append(QChar(u'a' + int(i % 23)));
    return text;
}

} // namespace

class tst_WizardRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textRoundTrip_data();
    void textRoundTrip();
    void fieldsAreStoredTrimmed();
    void loadMissing();
    void saveUnderANewName();
    void replaceQuestion_data();
    void replaceQuestion();
    void duplicateName();
    void savedAfterItsRowWasDeleted();
    void wizardName();
    void hourglassDuringSave();
    void currentFolderFollowsTheLastWizard_data();
    void currentFolderFollowsTheLastWizard();
};

void tst_WizardRecord::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pieces");

    const QString one = QString(QChar(1));
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one character") << u"x"_s << 1;
    // A piece holds 32768 characters: this length fills one exactly, and one character more needs
    // a second. The megabyte below is 1048576 / 32768 = 32 full pieces.
    QTest::newRow("exactly one piece") << patterned(32768) << 1;
    QTest::newRow("one more character") << patterned(32769) << 2;
    QTest::newRow("about 1 MB") << patterned(1 << 20) << 32;
    QTest::newRow("blanks at both ends") << u"   <IF> x THEN\r\n\t  "_s << 1;
    // The length of 65546 makes two full pieces and a third of 10 characters. The blanks sit on
    // the last and first character of neighbouring pieces, where trimming a single piece would
    // lose them.
    QString boundary = patterned(32768 * 2 + 10);
    for (qsizetype at : {qsizetype(32767), qsizetype(32768), qsizetype(65535), qsizetype(65536)})
        boundary[at] = u' ';
    QTest::newRow("blanks at piece boundaries") << boundary << 3;
    QTest::newRow("bars and code 1") << (u"|a||b|"_s + one + u"c"_s + one + u"|"_s) << 1;
    // The two bars end the first piece and begin the second, so each is stored in a row of its
    // own.
    QString bars = patterned(40000);
    bars[32767] = u'|';
    bars[32768] = u'|';
    QTest::newRow("bars at a piece boundary") << bars << 2;
    // Code 0 comes first: anything that treats the text as a C string would store nothing of it.
    QTest::newRow("codes 0, 1 and 2")
        << (QString(QChar(0)) + one + QString(QChar(2)) + u"x"_s + QString(QChar(2))) << 1;
    QTest::newRow("apostrophes and quotes") << u"It's \"quoted\" ''"_s << 1;
    QTest::newRow("non-ASCII") << u"Größe ≥ 3 — 日本語 \U0001F600"_s << 1;
    QTest::newRow("line breaks only") << u"\r\n\r\n"_s << 1;
}

void tst_WizardRecord::textRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, pieces);
    TestCatalog catalog;
    WizardRecord w = sample(u"Round trip"_s, text);
    QVERIFY(save(w, 0));
    QVERIFY(w.Exists && w.ID >= 1001);
    // The piece count is kept twice, as a number in the Wizard row and as the rows in
    // WizardDetail, and the two have to agree.
    QCOMPARE(
        catalog.value(u"select wzd_dtl_count from Wizard where wzd_id = %1"_s.arg(w.ID)).toInt(),
        pieces);
    QCOMPARE(
        catalog.value(u"select count(*) from WizardDetail where wzd_id = %1"_s.arg(w.ID)).toInt(),
        pieces);
    const WizardRecord back = load(w.ID);
    // The sizes are compared first, so a lost piece shows up as two numbers. QVERIFY then checks
    // the content without printing up to a megabyte of text.
    QCOMPARE(back.Text.size(), text.size());
    QVERIFY(back.Text == text);
    QVERIFY(back.Exists);
    QVERIFY(!back.Changed);

    // A save over the loaded record replaces its pieces rather than adding to them.
    WizardRecord again = back;
    // The extra character also moves the limits: the row with exactly one piece grows to 32769
    // characters and needs two, and the empty text goes from no piece to one.
    again.Text = text + u"!"_s;
    QVERIFY(save(again, again.ID));
    QVERIFY(load(w.ID).Text == text + u"!"_s);
    QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"1"_s);
}

void tst_WizardRecord::fieldsAreStoredTrimmed()
{
    TestCatalog catalog;
    WizardRecord w = sample(u"  Padded name  "_s, u"  text keeps its blanks  "_s);
    w.Description = u" desc | bar "_s;
    // The leading line break protects the blanks behind it, so only the trailing blanks of the
    // help text go. The wizard text itself is not trimmed at all.
    w.Help = u"\r\n  notes  "_s;
    w.LeftDelimiter = u" [[ "_s;
    w.RightDelimiter = u" ]] "_s;
    w.AddIn16 = 1;
    w.AddIn32 = 1;
    QVERIFY(save(w, 0));
    const WizardRecord back = load(w.ID);
    QCOMPARE(back.Name, u"Padded name"_s);
    QCOMPARE(back.Description, u"desc | bar"_s);
    QCOMPARE(back.Help, u"\r\n  notes"_s);
    QCOMPARE(back.LeftDelimiter, u"[["_s);
    QCOMPARE(back.RightDelimiter, u"]]"_s);
    QCOMPARE(back.Text, u"  text keeps its blanks  "_s);
    QCOMPARE(back.AddIn16, 1);
    QCOMPARE(back.AddIn32, 1);
    QCOMPARE(back.TreeID, -1);
}

void tst_WizardRecord::loadMissing()
{
    TestCatalog catalog;
    QString error;
    WizardRecord w = load(4242, &error);
    QCOMPARE(error, u"Wizard not found."_s);
    QVERIFY(!w.Exists);

    // With a database file that does not exist the failure happens at login, and the error text
    // names both levels: WizardLoad around DBLogin.
    dbSetDatabaseName(catalog.folder() + u"/none.mdb"_s);
    load(4242, &error);
    QVERIFY2(error.startsWith(u"Error occurred in WizardLoad: Error occurred in DBLogin: "_s),
             qPrintable(error));
}

void tst_WizardRecord::saveUnderANewName()
{
    TestCatalog catalog;
    WizardRecord w = sample(u"First"_s);
    QVERIFY(save(w, 0));
    const qint32 first = w.ID;
    // The loaded copy still carries the ID of the first wizard. Saving it with 0 as the existing
    // wizard must ignore that ID and assign a new one, or the first wizard would be overwritten.
    WizardRecord copy = load(first);
    copy.Name = u"Second"_s;
    QVERIFY(save(copy, 0)); // the name is free in the folder: a new wizard
    QVERIFY(copy.ID != first);
    QCOMPARE(catalog.rows(u"select wzd_name from Wizard order by wzd_name"_s),
             QStringList({u"First"_s, u"Second"_s}));
    QCOMPARE(load(first).Text, w.Text);
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"TreeID"_s, u"0"_s), u"-1"_s);
}

void tst_WizardRecord::replaceQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("yes") << int(MessageResponse::Yes) << true;
    QTest::newRow("no") << int(MessageResponse::No) << false;
    QTest::newRow("cancel") << int(MessageResponse::Cancel) << false;
}

void tst_WizardRecord::replaceQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    TestCatalog catalog;
    WizardRecord target = sample(u"Target"_s, u"old text"_s);
    QVERIFY(save(target, 0));
    WizardRecord other = sample(u"Other"_s, u"new text"_s);
    QVERIFY(save(other, 0));
    // A dump of the whole catalog, compared after a refusal, shows that nothing at all was written
    // before the question was answered.
    const QStringList before = catalog.dump();

    ScriptedMessages messages;
    messages.answers = {answer};
    // The record now has the name of one wizard and the ID of another, which is the case where the
    // user is asked before the target is replaced.
    other.Name = u"Target"_s;
    QString error;
    bool cancelled = false;
    QCOMPARE(save(other, target.ID, &error, &cancelled), replaced);
    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked[0].text,
             u"Wizard  'Target' already exists in the target folder, do you want to replace it?"_s);
    // 515 is the set Yes, No, Cancel with Cancel as the default button.
    QCOMPARE(messages.asked[0].buttons, 515);
    QCOMPARE(messages.asked[0].title, u"Wizard Save"_s);
    QCOMPARE(cancelled, !replaced);
    if (replaced) {
        // The saved record takes over the ID of the wizard it replaced. Its own former row
        // remains, which is why two wizards are still counted.
        QCOMPARE(other.ID, target.ID);
        QCOMPARE(load(target.ID).Text, u"new text"_s);
        // The record it was loaded from stays as it was.
        QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"2"_s);
    } else {
        // A refusal returns false with an empty error, so the cancelled flag is the only sign that
        // tells it from a failure.
        QCOMPARE(error, QString());
        QCOMPARE(catalog.dump(), before);
    }
}

void tst_WizardRecord::duplicateName()
{
    TestCatalog catalog;
    WizardRecord a = sample(u"Same"_s);
    QVERIFY(save(a, 0));
    const QStringList before = catalog.dump();
    // Names in a folder are compared without regard to case. As no existing wizard is given, the
    // save fails with an error and number 3022 instead of asking.
    WizardRecord b = sample(u"SAME"_s);
    QString error;
    int number = 0;
    QVERIFY(!save(b, 0, &error, nullptr, &number));
    QCOMPARE(error, u"Wizard name already exists in target folder."_s);
    QCOMPARE(number, 3022);
    QCOMPARE(catalog.dump(), before);
}

void tst_WizardRecord::savedAfterItsRowWasDeleted()
{
    TestCatalog catalog;
    WizardRecord w = sample(u"Vanishing"_s);
    QVERIFY(save(w, 0));
    WizardRecord edited = load(w.ID);
    StatementList &list = dbStatementList();
    list.add(u"Delete from WizardDetail where wzd_id = %1"_s.arg(w.ID));
    list.add(u"Delete from Wizard where wzd_id = %1"_s.arg(w.ID));
    QString error;
    QVERIFY(DBExecute(list, error));

    // Another program deleted it; the user's save writes it again rather than leaving its
    // text behind without a wizard.
    edited.Text = u"edited"_s;
    // The record still says that it exists, although its rows are gone. The save has to insert
    // them again under the old ID, since an update alone would match no row.
    QVERIFY(save(edited, edited.ID));
    QCOMPARE(edited.ID, w.ID);
    QCOMPARE(load(w.ID).Text, u"edited"_s);
    QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"1"_s);
}

void tst_WizardRecord::wizardName()
{
    TestCatalog catalog;
    WizardRecord w = sample(u"Named|bar"_s);
    QVERIFY(save(w, 0));
    QString error, name;
    QVERIFY(DBWizardName(error, name, w.ID));
    QCOMPARE(name, u"Named|bar"_s);
    QVERIFY(!DBWizardName(error, name, 3));
}

void tst_WizardRecord::hourglassDuringSave()
{
    TestCatalog catalog;
    struct Recorder : PointerDisplay
    {
        int pointer = 0;
        QList<int> shown;
        int current() const override { return pointer; }
        // Keeps the value as well as logging it, because current() must report the pointer last
        // set to code that reads it back.
        void set(int p) override
        {
            pointer = p;
            shown.append(p);
        }
    } display;
    setPointerDisplay(&display);
    WizardRecord w = sample(u"Busy"_s);
    QVERIFY(save(w, 0));
    setPointerDisplay(nullptr);
    // Exactly two changes are expected: busy once and back once, with no flicker from steps inside
    // the save. The depth of 0 shows that each push was matched.
    QCOMPARE(display.shown, QList<int>({MousePointer::Hourglass, MousePointer::Default}));
    QCOMPARE(mousePointerDepth(), 0);
}

void tst_WizardRecord::currentFolderFollowsTheLastWizard_data()
{
    QTest::addColumn<bool>("outerLogin");
    QTest::addColumn<QString>("lastStep"); // "load" or "save"

    QTest::newRow("each in its own login, a load last") << false << u"load"_s;
    QTest::newRow("each in its own login, a save last") << false << u"save"_s;
    QTest::newRow("all in one login, a load last") << true << u"load"_s;
    QTest::newRow("all in one login, a save last") << true << u"save"_s;
}

// Loads and saves alternate between two folders, as a copy does; the settings store names the
// folder of the last wizard loaded or saved, once its login has ended.
void tst_WizardRecord::currentFolderFollowsTheLastWizard()
{
    QFETCH(bool, outerLogin);
    QFETCH(QString, lastStep);
    TestCatalog catalog;
    const qint32 from = storeFolder(RootFolderID, u"From"_s);
    const qint32 to = storeFolder(RootFolderID, u"To"_s);
    QVERIFY(from && to);
    QList<qint32> sources;
    for (int i = 0; i < 3; ++i)
        sources.append(storeWizard(from, u"W%1"_s.arg(i), u"text %1\r\n"_s.arg(i)));
    const auto current = [] {
        return getSetting(appKey(), u"Directory"_s, u"TreeID"_s, {});
    };

    // Holds one login open across the whole loop when asked to; otherwise each load and save logs
    // in and out by itself.
    std::optional<DBLoginScope> login;
    if (outerLogin)
        login.emplace();
    qint32 last = 0;
    for (qint32 id : std::as_const(sources)) {
        WizardRecord w = load(id);
        last = from;
        // For a last step of load the loop stops here in its third round, after three loads and
        // two saves, with From as the last folder. Otherwise the third save follows and To is
        // last.
        if (lastStep == u"load"_s && id == sources.last())
            break;
        // The copy keeps its name and is accepted, because names need to be unique only within one
        // folder.
        w.TreeID = to;
        QVERIFY(save(w, 0));
        last = to;
        // Checked here only without the outer login, as the setting is due once a login has ended.
        if (!outerLogin)
            QCOMPARE(current(), QString::number(last));
    }
    // Ends the outer login before the setting is read. Without one the optional is empty and reset
    // does nothing.
    login.reset();
    QCOMPARE(current(), QString::number(last));
}

QTEST_GUILESS_MAIN(tst_WizardRecord)
#include "tst_wizardrecord.moc"

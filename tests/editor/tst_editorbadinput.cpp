// The development window under bad input: a paste of ten megabytes into the text area, and the
// catalog file deleted or replaced by another kind of file while the window is open. Each ends
// with a clear message or none, the text in the window kept, and the window still working.

#include "editorwindow.h"

#include "support/dialoganswers.h"
#include "support/enginerun.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/catalogschema.h"
#include "core/wizardrecord.h"
#include "editor/developmentmenus.h"
#include "editor/ui/frmcommondialog.h"
#include "editor/ui/livecheckmark.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Types `name` into the open or save dialog's name box and confirms it; any other dialog is
// left to be cancelled.
void chooseInCatalogDialog(QDialog &d, const QString &name)
{
    if (!qobject_cast<frmCommonDialog *>(&d))
        return;
    d.findChild<QLineEdit *>(u"txtWizard"_s)->setText(name);
    QTest::mouseClick(d.findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
}

// The stored text of the wizard `name` of the root folder of the current catalog; "<none>" when
// there is none.
QString savedText(const QString &name)
{
    qint32 key = 0;
    QString error;
    if (!WizardResolve(u"Catalog\\"_s + name, key, error))
        return u"<none>"_s;
    WizardRecord wizard;
    wizard.ID = key;
    if (!WizardLoad(wizard, error))
        return u"<none>"_s;
    return wizard.Text;
}

} // namespace

class tst_EditorBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pasteOfTenMegabytes();
    void catalogGone_data();
    void catalogGone();
};

void tst_EditorBadInput::pasteOfTenMegabytes()
{
    EditorWindow w;
    w.open();
    auto *mark = w.window->findChild<LiveCheckMark *>(u"LiveCheck"_s);
    QVERIFY(mark);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    QString big;
    const QString lines = u"<DEFINE> v = \"value\"\r\nSome text with <v> in it, caf\u00e9\r\n"_s;
    big.reserve(10'000'100);
    while (big.size() < 10'000'000)
        big += lines;
    big += u"x <Name"_s;
    QApplication::clipboard()->setText(toWidgetText(big));

    QVERIFY(w.window->MenuClick(DevCommand::Paste));
    QVERIFY(w.messagesAsked().isEmpty());
    QCOMPARE(w.text(), big);

    // The compile of the whole text runs elsewhere: typing goes on meanwhile.
    mark->check().checkNow();
    QVERIFY(mark->check().busy());
    w.box()->moveCursor(QTextCursor::End);
    w.type(u" typed"_s);
    QVERIFY(w.text().endsWith(u"x <Name typed"_s));
    QVERIFY(shown.wait(60000));
    QCOMPARE(mark->lastResult().message, u"Unmatched Delimiter"_s);
    QCOMPARE(mark->mark().selectedText(), u"<Name typed"_s);

    // The whole text reaches the catalog and comes back from it.
    DialogAnswers answers([](QDialog &d) { chooseInCatalogDialog(d, u"Big"_s); });
    QVERIFY(w.window->MenuClick(DevCommand::SaveAs));
    QCOMPARE(answers.shown, QStringList{u"frmCommonDialog"_s});
    QVERIFY(w.messagesAsked().isEmpty());
    QCOMPARE(savedText(u"Big"_s), big + u" typed"_s);
}

void tst_EditorBadInput::catalogGone_data()
{
    QTest::addColumn<QString>("how"); // deleted, or replaced by a file of another kind
    QTest::addColumn<qint16>("command");
    QTest::addColumn<QList<int>>("answers"); // to the window's own questions
    QTest::addColumn<bool>("ok");            // what MenuClick returns

    const QList<int> none;
    const QList<int> saveFirst{MessageResponse::Yes};
    const QList<int> discard{MessageResponse::No};
    for (const QString &how : {u"deleted"_s, u"replaced"_s}) {
        const auto row = [&how](const char *what) -> QTestData & {
            return QTest::newRow(
                qPrintable(u"the catalog "_s + how + u": "_s + QString::fromLatin1(what)));
        };
        row("Save") << how << DevCommand::Save << none << false;
        row("Save As") << how << DevCommand::SaveAs << none << true;
        row("Open, the text saved first") << how << DevCommand::Open << saveFirst << true;
        row("Open, the text not saved") << how << DevCommand::Open << discard << true;
        row("Code Blocks") << how << DevCommand::CodeBlocks << none << true;
    }
}

void tst_EditorBadInput::catalogGone()
{
    QFETCH(QString, how);
    QFETCH(qint16, command);
    QFETCH(QList<int>, answers);
    QFETCH(bool, ok);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    e.setText(u"edited\r\n' <Name>\r\n"_s);
    const QString text = e.text();
    QVERIFY(spoilCatalogFile(e.c.catalog.path(), how));
    e.messages.answers = answers;
    // A dialog is left to close itself, as one that could not read the catalog does.
    DialogAnswers dialogs([](QDialog &) {});

    QCOMPARE(w.MenuClick(command), ok);
    // What the catalog says of itself, and nothing else but the window's own question. Save As
    // says it twice: once for the dialog that could not show the catalog, once for the
    // favourites, which are published again after a Save As that came to nothing.
    const QString reason = how == u"deleted" ? u"does not exist"_s : u"is not a catalog"_s;
    QStringList failures = e.messagesAsked();
    if (!answers.isEmpty())
        QCOMPARE(failures.takeFirst(),
                 u"This wizard has been modified, do you want to save changes."_s);
    QCOMPARE(failures.size(), command == DevCommand::SaveAs ? 2 : 1);
    for (const QString &failure : std::as_const(failures)) {
        QVERIFY2(failure.contains(reason), qPrintable(failure));
        QVERIFY2(failure.contains(e.c.catalog.path()), qPrintable(failure));
    }
    // The window keeps the wizard and its text, and goes on working.
    QCOMPARE(e.text(), text);
    QCOMPARE(w.wizard().Name, u"Header"_s);
    QCOMPARE(w.windowTitle(), captionOf(u"Header"_s));
    QVERIFY(!e.box()->isReadOnly());
    QTest::keyClicks(e.box(), u"more "_s);
    QCOMPARE(e.text(), u"more "_s + text);

    // Another catalog, a good one, made the current one: the text is saved into it.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(u"KVRN97.MDB"_s);
    QString error;
    QVERIFY2(catalogCreate(other, error), qPrintable(error));
    dbSetDatabaseName(other);
    e.messages.asked.clear();
    e.messages.answers.clear();
    DialogAnswers rescue([](QDialog &d) { chooseInCatalogDialog(d, u"Rescued"_s); });
    const bool rescued = w.MenuClick(DevCommand::SaveAs);
    QVERIFY2(rescued, qPrintable(e.messagesAsked().join(u" // "_s)));
    QCOMPARE(e.messagesAsked(), QStringList());
    QCOMPARE(rescue.shown, QStringList{u"frmCommonDialog"_s});
    QCOMPARE(savedText(u"Rescued"_s), u"more "_s + text);
    QCOMPARE(w.wizard().Name, u"Rescued"_s);
}

QTEST_MAIN(tst_EditorBadInput)
#include "tst_editorbadinput.moc"

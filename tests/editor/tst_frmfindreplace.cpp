// Find, Find Next and Replace of the development window over its text area: the modeless
// dialog in its two modes, literal search with and without letter case, where a search ends and
// what it says, Replace and Replace All with the clipboard kept, the dialog keeping clear of
// the text it finds, and the remembered texts.

#include "editorwindow.h"

#include "core/helptopics.h"
#include "core/ui/helpcontext.h"
#include "core/ui/twips.h"
#include "editor/developmentmenus.h"
#include "editor/ui/frmfindreplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The Find/Replace dialog shown over the window, if any.
frmFindReplace *shownDialog(const frmCreateWiz &w)
{
    // The dialog is looked up among the window's children, where a closed one may still be found,
    // so visibility decides. Null means that none is shown, which the tests use to check that a
    // dialog has gone. With two visible ones a warning is printed and the later one is returned.
    frmFindReplace *shown = nullptr;
    for (frmFindReplace *d : w.findChildren<frmFindReplace *>()) {
        if (d->isVisible()) {
            if (shown)
                qWarning("more than one Find/Replace dialog");
            shown = d;
        }
    }
    return shown;
}

// Finds a control by object name and by type: a control of that name but of another class counts
// as missing. A missing one gives a warning with its name and a null pointer, so the test log
// tells which lookup went wrong.
template<typename W>
W *control(QWidget *dialog, const QString &name)
{
    W *w = dialog->findChild<W *>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

QLineEdit *findBox(QWidget *d)
{
    return control<QLineEdit>(d, u"txtFind"_s);
}
QLineEdit *replaceBox(QWidget *d)
{
    return control<QLineEdit>(d, u"txtReplace"_s);
}
QCheckBox *matchCaseBox(QWidget *d)
{
    return control<QCheckBox>(d, u"chkMatchCase"_s);
}
// The buttons are told apart by an index inside the object name, so index 2 looks up
// "cmdAction(2)".
QPushButton *action(QWidget *d, int index)
{
    return control<QPushButton>(d, u"cmdAction(%1)"_s.arg(index));
}

// The values are the indexes in the button names that action() builds, so they have to stay in
// step with the dialog's own numbering.
enum Press { FindNextButton = 0, ReplaceButton = 1, ReplaceAllButton = 2, CancelButton = 3 };

// The stored selection of the text area: its start and its text.
QString selectedStored(const EditorWindow &e)
{
    // The text is converted to its stored form before it is compared, so expected values can be
    // written with the same "\r\n" line breaks as the text the tests put in.
    return toStoredText(selectedWidgetText(e.box()->textCursor()));
}
qsizetype selectionStart(const EditorWindow &e)
{
    // A document position is first turned into a position in the box's text and then into one in
    // the stored text. The steps matter after a line break, which is one position in the document
    // but two characters when stored: in "Dim FormName\r\nformname" the second line starts at
    // document position 13 and stored position 14.
    const QString widget = boxText(e.box()->document());
    return toStoredPosition(
        widget, textPosition(e.box()->document(), e.box()->textCursor().selectionStart()));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// test of that name. Each test builds its own EditorWindow and drives the dialog through menu
// commands, clicks and keys, then looks at the text area, the recorded messages and the stored
// settings.
class tst_FrmFindReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modes_data();
    void modes();
    void selectionBecomesTheSearchText_data();
    void selectionBecomesTheSearchText();
    void oneDialogAtATime();

    void findNext_data();
    void findNext();
    void replace();
    void replaceAll_data();
    void replaceAll();

    void keepsClearOfTheFoundText_data();
    void keepsClearOfTheFoundText();

    void remembers_data();
    void remembers();
    void findNextCommand_data();
    void findNextCommand();
    void findNextCommandUsesTheOpenDialog();
};

void tst_FrmFindReplace::modes_data()
{
    // The column type has to be exactly the one QFETCH names in the test, which is why the command
    // is cast to qint16 in the rows.
    QTest::addColumn<qint16>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("replacing");
    QTest::newRow("Find") << qint16(DevCommand::Find) << u"Find"_s << false;
    QTest::newRow("Replace") << qint16(DevCommand::Replace) << u"Replace"_s << true;
}

void tst_FrmFindReplace::modes()
{
    QFETCH(qint16, command);
    QFETCH(QString, caption);
    QFETCH(bool, replacing);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QVERIFY(!w.FindOpen());
    QVERIFY(w.MenuClick(command));
    frmFindReplace *d = shownDialog(w);
    QVERIFY(d);
    QVERIFY(w.FindOpen());
    // Modeless, so the text area stays usable while the dialog is open; staying on top keeps the
    // dialog from vanishing behind the window when the user clicks there.
    QVERIFY(!d->isModal());
    QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(d->windowTitle(), caption);
    const int context
        = replacing ? frmFindReplace::ReplaceHelpContext : frmFindReplace::FindHelpContext;
    // The two modes share one class but have separate help contexts. The second check makes sure
    // that the context also leads to a help page.
    QCOMPARE(helpContextFor(findBox(d)), context);
    QVERIFY(!helpPageForContext(context).isEmpty());
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s);
    QCOMPARE(replaceBox(d)->isVisible(), replacing);
    QCOMPARE(action(d, ReplaceButton)->isVisible(), replacing);
    QCOMPARE(action(d, ReplaceAllButton)->isVisible(), replacing);
    QVERIFY(action(d, FindNextButton)->isDefault());
    // The Find dialog ends where the Match Case box stood; its lower controls move up.
    QCOMPARE(d->height(),
             twipsToPixels(replacing ? frmFindReplace::DesignHeight : frmFindReplace::FindHeight));
    // In Find mode the hidden Replace controls still mark the places to move to: Match Case takes
    // the row of the Replace box, and Cancel takes that of the Replace button.
    QCOMPARE(matchCaseBox(d)->y(), replacing ? twipsToPixels(1365) : replaceBox(d)->y());
    QCOMPARE(action(d, CancelButton)->y(),
             replacing ? twipsToPixels(1455) : action(d, ReplaceButton)->y());
    // bottom() is the last pixel row inside the control, so it has to be strictly less than the
    // height for the control to fit in the shortened dialog.
    QVERIFY(matchCaseBox(d)->geometry().bottom() < d->height());
    QVERIFY(action(d, CancelButton)->geometry().bottom() < d->height());
    // Centred over the window.
    QVERIFY(qAbs(d->frameGeometry().center().x() - w.frameGeometry().center().x()) <= 1);

    QTest::mouseClick(action(d, CancelButton), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QVERIFY(!w.FindOpen());
}

void tst_FrmFindReplace::selectionBecomesTheSearchText_data()
{
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("search");
    // Over "' Header\r\n' <Name>\r\n".
    QTest::newRow("a word") << qsizetype(2) << qsizetype(6) << u"Header"_s;
    QTest::newRow("without the blanks it starts with")
        << qsizetype(1) << qsizetype(7) << u"Header"_s;
    // Twelve characters from position 2 reach over the line break at 8 and 9 and into the second
    // line, up to the "N" at 13. Only what stands before the break becomes the search text.
    QTest::newRow("its first line only") << qsizetype(2) << qsizetype(12) << u"Header"_s;
    QTest::newRow("nothing selected keeps the last one")
        << qsizetype(3) << qsizetype(0) << u"kept"_s;
}

void tst_FrmFindReplace::selectionBecomesTheSearchText()
{
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, search);
    EditorWindow e;
    // The remembered text is set to something the header doesn't contain, so a row that ends with
    // "kept" shows that the setting was left alone.
    saveSetting(appKey(), u"General"_s, u"FindString"_s, u"kept"_s);
    frmCreateWiz &w = e.open(e.c.header);
    e.select(start, length);
    QVERIFY(w.MenuClick(DevCommand::Find));
    // The selection has to reach the setting as well as the box, and it does so on opening, before
    // any search is run.
    QCOMPARE(storedSetting(u"General"_s, u"FindString"_s), search);
    QCOMPARE(findBox(shownDialog(w))->text(), search);
}

void tst_FrmFindReplace::oneDialogAtATime()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QVERIFY(w.MenuClick(DevCommand::Find));
    // A QPointer turns null when its object is deleted, so the check below holds whether the first
    // dialog was destroyed or only hidden when the second opened.
    const QPointer<frmFindReplace> first = shownDialog(w);
    findBox(first)->setText(u"typed"_s);
    QVERIFY(w.MenuClick(DevCommand::Replace));
    QVERIFY(!first || !first->isVisible());
    frmFindReplace *second = shownDialog(w);
    QVERIFY(second && second != first);
    QVERIFY(w.FindOpen());
    // The first one left what was typed in it for the second.
    QCOMPARE(findBox(second)->text(), u"typed"_s);
    // Escape in the text area closes it.
    QTest::keyClick(e.box(), Qt::Key_Escape);
    QVERIFY(!shownDialog(w));
    QVERIFY(!w.FindOpen());
}

void tst_FrmFindReplace::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<qsizetype>("foundAt"); // -1: a message
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // Where the selection starts afterwards, in stored positions. On a match this equals foundAt;
    // otherwise it shows whether the caret went to the end or stayed.
    QTest::addColumn<qsizetype>("caretAfter");
    // Stored positions in this text: "FormName" at 4 to 11, the line break at 12 and 13,
    // "formname" at 14 to 21, and the end at 28.
    const QString text = u"Dim FormName\r\nformname = 1\r\n"_s;
    QTest::newRow("small letters find capitals")
        << text << qsizetype(0) << qsizetype(0) << u"formname"_s << false << qsizetype(4)
        << QString() << QString() << qsizetype(4);
    QTest::newRow("Match Case skips them")
        << text << qsizetype(0) << qsizetype(0) << u"formname"_s << true << qsizetype(14)
        << QString() << QString() << qsizetype(14);
    // The selection covers 4 to 11, which is itself a match. The search starts behind it, at 12,
    // and so goes on to 14 instead of finding the same word again.
    QTest::newRow("after the selection")
        << text << qsizetype(4) << qsizetype(8) << u"FORMNAME"_s << false << qsizetype(14)
        << QString() << QString() << qsizetype(14);
    // With the caret at 28 nothing is left to search, so the search begins again at 0, without a
    // message.
    QTest::newRow("from the very end, from the start")
        << text << qsizetype(text.size()) << qsizetype(0) << u"dim"_s << false << qsizetype(0)
        << QString() << QString() << qsizetype(0);
    // From position 1 a pattern reading of "a+b" would match "aab" at 4. The literal text is next
    // found at 8.
    QTest::newRow("regular expression characters are literal")
        << u"a+b aab a+b"_s << qsizetype(1) << qsizetype(0) << u"a+b"_s << false << qsizetype(8)
        << QString() << QString() << qsizetype(8);
    // A search that started past the beginning reports the end and leaves the caret there, at 28,
    // even though "Dim" stands at 0. The next search then starts from the top.
    QTest::newRow("no more after the caret")
        << text << qsizetype(20) << qsizetype(0) << u"Dim"_s << false << qsizetype(-1)
        << u"End of Wizard"_s << u"Find"_s << qsizetype(text.size());
    // The selection starts at 0, so the whole text counts as searched: the message is that the
    // string was not found, and the selection stays.
    QTest::newRow("none from the start")
        << text << qsizetype(0) << qsizetype(3) << u"Sub"_s << false << qsizetype(-1)
        << u"String not found"_s << u"Find"_s << qsizetype(0);
    // In an empty text the caret is at the start and at the end at once. The end message wins
    // here, and its title is not the "Find" of the other rows.
    QTest::newRow("an empty text")
        << QString() << qsizetype(0) << qsizetype(0) << u"Sub"_s << false << qsizetype(-1)
        << u"End of Wizard"_s << u"Quorvane Tesselo 97"_s << qsizetype(0);
}

void tst_FrmFindReplace::findNext()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, search);
    QFETCH(bool, matchCase);
    QFETCH(qsizetype, foundAt);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(qsizetype, caretAfter);
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    e.setText(text);
    QVERIFY(w.MenuClick(DevCommand::Find));
    frmFindReplace *d = shownDialog(w);
    findBox(d)->setText(search);
    matchCaseBox(d)->setChecked(matchCase);
    // The selection is made once the dialog is open and filled, so it sets only where the search
    // starts and doesn't become the search text.
    e.select(start, length);
    QTest::mouseClick(action(d, FindNextButton), Qt::LeftButton);
    QCOMPARE(selectionStart(e), caretAfter);
    if (foundAt >= 0) {
        QVERIFY(e.messages.asked.isEmpty());
        // The size is checked apart from the content, and the content without regard to case,
        // because the selected text keeps the letter case of the document and not that of the
        // search text.
        QCOMPARE(selectedStored(e).size(), search.size());
        QVERIFY(selectedStored(e).compare(search, Qt::CaseInsensitive) == 0);
        // The click was on the button, yet the focus within the dialog is back in the find box,
        // ready for another text.
        QCOMPARE(d->focusWidget(), findBox(d));
    } else {
        QCOMPARE(e.messagesAsked(), QStringList{message});
        QCOMPARE(e.messages.asked.first().title, title);
        if (message == u"String not found"_s)
            QCOMPARE(selectedStored(e).size(), length); // the selection stays
    }
}

void tst_FrmFindReplace::replace()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    e.setText(u"Dim x\r\nDim y\r\n"_s);
    // The clipboard is filled beforehand so that the check at the end can show that replacing
    // didn't go through it, or put it back.
    QApplication::clipboard()->setText(u"on the clipboard"_s);
    QVERIFY(w.MenuClick(DevCommand::Replace));
    frmFindReplace *d = shownDialog(w);
    findBox(d)->setText(u"dim"_s);
    replaceBox(d)->setText(u"Private"_s);
    // A selection that is not the search text: only the next match is found.
    e.select(4, 1);
    QTest::mouseClick(action(d, ReplaceButton), Qt::LeftButton);
    QCOMPARE(e.text(), u"Dim x\r\nDim y\r\n"_s);
    QCOMPARE(selectionStart(e), qsizetype(7));
    QCOMPARE(selectedStored(e), u"Dim"_s);
    // Again: it is replaced, and the search goes on.
    QTest::mouseClick(action(d, ReplaceButton), Qt::LeftButton);
    // The selection now equals the search text but for letter case, so it is replaced by
    // "Private". The search then continues behind it, finds nothing more and reports the end.
    QCOMPARE(e.text(), u"Dim x\r\nPrivate y\r\n"_s);
    QCOMPARE(e.messagesAsked(), QStringList{u"End of Wizard"_s});
    QCOMPARE(e.messages.asked.first().title, u"Replace"_s);
    QCOMPARE(QApplication::clipboard()->text(), u"on the clipboard"_s);
    // Undo takes the replacement back.
    e.box()->undo();
    QCOMPARE(e.text(), u"Dim x\r\nDim y\r\n"_s);
}

void tst_FrmFindReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("every match, in any case")
        << u"Dim A\r\nDim a\r\n"_s << qsizetype(0) << u"a"_s << u"Item"_s << false
        << u"Dim Item\r\nDim Item\r\n"_s << u"End of Wizard"_s;
    QTest::newRow("Match Case") << u"Dim A\r\nDim a\r\n"_s << qsizetype(0) << u"a"_s << u"Item"_s
                                << true << u"Dim A\r\nDim Item\r\n"_s << u"End of Wizard"_s;
    // The replacement contains the search text. Each of the three "a" becomes "aa" just once, so
    // text that was put in is not searched again; otherwise the replacing would never end.
    QTest::newRow("a with aa ends") << u"a\r\na a"_s << qsizetype(0) << u"a"_s << u"aa"_s << false
                                    << u"aa\r\naa aa"_s << u"String not found"_s;
    // The caret at 3 is behind the first "x.y", which therefore stays. The one at 5 becomes a
    // literal "$0", not the matched text, and "xzy" shows that the dot matches only a dot.
    QTest::newRow("from the caret on")
        << u"x.y\r\nx.y\r\nxzy"_s << qsizetype(3) << u"x.y"_s << u"$0"_s << false
        << u"x.y\r\n$0\r\nxzy"_s << u"End of Wizard"_s;
    // The search text is the two-character stored line break, so matching has to work on the
    // stored form of the text and across lines.
    QTest::newRow("line breaks joined") << u"a\r\nb\r\nc"_s << qsizetype(0) << u"\r\n"_s << u", "_s
                                        << false << u"a, b, c"_s << u"End of Wizard"_s;
    QTest::newRow("none") << u"abc"_s << qsizetype(0) << u"z"_s << u"y"_s << false << u"abc"_s
                          << u"String not found"_s;
}

void tst_FrmFindReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, matchCase);
    QFETCH(QString, result);
    QFETCH(QString, message);
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    e.setText(text);
    QApplication::clipboard()->setText(u"kept"_s);
    QVERIFY(w.MenuClick(DevCommand::Replace));
    frmFindReplace *d = shownDialog(w);
    findBox(d)->setText(search);
    replaceBox(d)->setText(replacement);
    matchCaseBox(d)->setChecked(matchCase);
    // Without a length this only places the caret, which is where Replace All begins.
    e.select(caret);
    QTest::mouseClick(action(d, ReplaceAllButton), Qt::LeftButton);
    QCOMPARE(e.text(), result);
    // Exactly one message is expected for the whole run, however many matches were replaced.
    QCOMPARE(e.messagesAsked(), QStringList{message});
    QCOMPARE(e.messages.asked.first().title, u"Replace"_s);
    QCOMPARE(QApplication::clipboard()->text(), u"kept"_s);
    // One undo takes them all back.
    e.box()->undo();
    QCOMPARE(e.text(), text);
}

void tst_FrmFindReplace::keepsClearOfTheFoundText_data()
{
    QTest::addColumn<bool>("leftOfCaret"); // the dialog's right edge 10 pixels left of the caret
    QTest::addColumn<int>("offsetX");      // else its left edge from the caret, pixels
    QTest::addColumn<int>("offsetY");      // its top edge from the caret
    QTest::addColumn<bool>("moves");
    // The offsets are chosen around a margin of 20 pixels. A left edge 40 pixels left of the caret
    // puts the dialog across it; a top edge 15 pixels below is still too close, while 40 is far
    // enough. To the right there is no such margin: 10 pixels are enough to stay.
    QTest::newRow("over the caret") << false << -40 << -10 << true;
    QTest::newRow("just below the caret, within 20 pixels") << false << -40 << 15 << true;
    QTest::newRow("just left of the caret, within 20 pixels") << true << 0 << -10 << true;
    QTest::newRow("well below the caret") << false << -40 << 40 << false;
    QTest::newRow("right of the caret") << false << 10 << -10 << false;
}

void tst_FrmFindReplace::keepsClearOfTheFoundText()
{
    QFETCH(bool, leftOfCaret);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(bool, moves);
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    e.setText(u"one\r\ntwo\r\nthree target\r\nfour\r\n"_s);
    // Where the caret stands once the word is found.
    e.select(16, 6);
    QCOMPARE(selectedStored(e), u"target"_s);
    // The caret is measured in screen coordinates, as the dialog's frame is, and before the
    // search, by selecting the word that the search will select.
    const QPoint caret = e.box()->viewport()->mapToGlobal(e.box()->cursorRect().topLeft());
    e.select(0);
    QVERIFY(w.MenuClick(DevCommand::Find));
    frmFindReplace *d = shownDialog(w);
    findBox(d)->setText(u"target"_s);
    // To stand 10 pixels left of the caret, the dialog's own frame width has to be taken off as
    // well; it is known only once the dialog is shown.
    const int x = leftOfCaret ? caret.x() - d->frameGeometry().width() - 10 : caret.x() + offsetX;
    d->move(x, caret.y() + offsetY);
    // The window system may carry out a move later, so the test waits for the new position.
    // Otherwise the rectangle taken next could still be the old one.
    QTRY_COMPARE(d->frameGeometry().topLeft(), QPoint(x, caret.y() + offsetY));
    const QRect before = d->frameGeometry();
    QTest::mouseClick(action(d, FindNextButton), Qt::LeftButton);
    QCOMPARE(selectedStored(e), u"target"_s);
    if (moves) {
        // Moved up until its bottom edge meets the caret.
        QTRY_COMPARE(d->frameGeometry().top() + d->frameGeometry().height(), caret.y());
        QCOMPARE(d->frameGeometry().left(), before.left());
    } else {
        QCOMPARE(d->frameGeometry(), before);
    }
}

void tst_FrmFindReplace::remembers_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << u"cancel"_s;
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("CloseWindow") << u"closewindow"_s;
    QTest::newRow("the window's close box") << u"close"_s;
    QTest::newRow("the editor's Find, opening another") << u"find"_s;
}

void tst_FrmFindReplace::remembers()
{
    QFETCH(QString, how);
    EditorWindow e;
    // The starting values differ from what is typed later in all three settings, so each one that
    // is checked afterwards must have been written by the closing. The replacement is kept under
    // "Wizard", the other two under "General".
    saveSetting(appKey(), u"General"_s, u"FindString"_s, u"Before"_s);
    saveSetting(appKey(), u"General"_s, u"CaseSensitive"_s, 1);
    saveSetting(appKey(), u"Wizard"_s, u"ReplaceString"_s, u"After"_s);
    frmCreateWiz &w = e.open(0);
    e.setText(u"One two\r\nthree TWO"_s);
    QVERIFY(w.MenuClick(DevCommand::Replace));
    frmFindReplace *d = shownDialog(w);
    QCOMPARE(findBox(d)->text(), u"Before"_s);
    QCOMPARE(replaceBox(d)->text(), u"After"_s);
    QVERIFY(matchCaseBox(d)->isChecked());

    findBox(d)->setText(u"two"_s);
    replaceBox(d)->setText(u"2"_s);
    matchCaseBox(d)->setChecked(false);
    if (how == u"cancel")
        QTest::mouseClick(action(d, CancelButton), Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(findBox(d), Qt::Key_Escape);
    else if (how == u"closewindow")
        d->CloseWindow();
    else if (how == u"close")
        d->close();
    else
        QVERIFY(w.MenuClick(DevCommand::Find));
    // Opening Find closes the Replace dialog but shows another, so only in that row is a dialog
    // still open.
    QCOMPARE(w.FindOpen(), how == u"find");
    QCOMPARE(storedSetting(u"General"_s, u"FindString"_s), u"two"_s);
    QCOMPARE(storedSetting(u"General"_s, u"CaseSensitive"_s), u"0"_s);
    QCOMPARE(storedSetting(u"Wizard"_s, u"ReplaceString"_s), u"2"_s);
    // The second dialog is closed too, so in each row F3 runs without an open dialog and has to
    // use the remembered text.
    if (how == u"find")
        shownDialog(w)->CloseWindow();

    // F3 in the editor searches with the text last typed, without regard to case.
    w.activateWindow();
    // Activation takes effect later, and the text area can get the keyboard focus only in an
    // active window, so the test waits before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e.box()->setFocus();
    e.select(0);
    QTest::keyClick(e.box(), Qt::Key_F3);
    // "two" is at 4 and "TWO" at 15. Reaching the second shows that the cleared Match Case was
    // remembered, since the setting started out as 1.
    QCOMPARE(selectionStart(e), qsizetype(4));
    QTest::keyClick(e.box(), Qt::Key_F3);
    QCOMPARE(selectionStart(e), qsizetype(15));
    QCOMPARE(selectedStored(e), u"TWO"_s);
}

void tst_FrmFindReplace::findNextCommand_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("caseSensitive");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("caretAfter");
    QTest::addColumn<qsizetype>("lengthAfter");
    // The messages of the command differ from those of the dialog: they end with a full stop, and
    // the one for a missing text quotes it.
    QTest::addColumn<QString>("message");
    // Over "Dim FormName\r\nformname = 1".
    QTest::newRow("found, in any case") << u"FORMNAME"_s << 0 << qsizetype(5) << qsizetype(0)
                                        << qsizetype(14) << qsizetype(8) << QString();
    // "formName" differs in letter case from both "FormName" and "formname", so with the setting
    // at 1 neither is found.
    QTest::newRow("CaseSensitive set")
        << u"formName"_s << 1 << qsizetype(0) << qsizetype(0) << qsizetype(0) << qsizetype(0)
        << u"'formName' not found."_s;
    QTest::newRow("from the very end, from the start")
        << u"dim"_s << 0 << qsizetype(26) << qsizetype(0) << qsizetype(0) << qsizetype(3)
        << QString();
    // The selection 23 to 25 ends at 26, the end of the text. The search therefore begins again at
    // 0 and comes back to the same "= 1".
    QTest::newRow("a selection up to the end, from the start")
        << u"= 1"_s << 0 << qsizetype(23) << qsizetype(3) << qsizetype(23) << qsizetype(3)
        << QString();
    QTest::newRow("no more after the caret")
        << u"Dim"_s << 0 << qsizetype(3) << qsizetype(0) << qsizetype(26) << qsizetype(0)
        << u"End of Wizard."_s;
    QTest::newRow("none from the start: the selection stays")
        << u"Sub"_s << 0 << qsizetype(0) << qsizetype(3) << qsizetype(0) << qsizetype(3)
        << u"'Sub' not found."_s;
    QTest::newRow("regular expression characters")
        << u"Form.ame"_s << 0 << qsizetype(0) << qsizetype(0) << qsizetype(0) << qsizetype(0)
        << u"'Form.ame' not found."_s;
    // An empty search text finds nothing, and says so as any other search does.
    QTest::newRow("nothing to search for, after the start: to the end")
        << QString() << 0 << qsizetype(5) << qsizetype(2) << qsizetype(26) << qsizetype(0)
        << u"End of Wizard."_s;
    QTest::newRow("nothing to search for, at the end: from the start, not found")
        << QString() << 0 << qsizetype(26) << qsizetype(0) << qsizetype(0) << qsizetype(0)
        << u"'' not found."_s;
    QTest::newRow("nothing to search for, from the start: not found")
        << QString() << 0 << qsizetype(0) << qsizetype(0) << qsizetype(0) << qsizetype(0)
        << u"'' not found."_s;
}

void tst_FrmFindReplace::findNextCommand()
{
    QFETCH(QString, search);
    QFETCH(int, caseSensitive);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, caretAfter);
    QFETCH(qsizetype, lengthAfter);
    QFETCH(QString, message);
    EditorWindow e;
    // No dialog is opened in this test, so the search text and the case setting come from the
    // settings alone.
    saveSetting(appKey(), u"General"_s, u"FindString"_s, search);
    saveSetting(appKey(), u"General"_s, u"CaseSensitive"_s, caseSensitive);
    frmCreateWiz &w = e.open(0);
    e.setText(u"Dim FormName\r\nformname = 1"_s);
    e.select(start, length);
    QVERIFY(w.MenuClick(DevCommand::FindNext));
    QCOMPARE(selectionStart(e), caretAfter);
    QCOMPARE(selectedStored(e).size(), lengthAfter);
    QCOMPARE(e.messagesAsked(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(e.messages.asked.first().title, u"Quorvane Tesselo 97"_s);
}

void tst_FrmFindReplace::findNextCommandUsesTheOpenDialog()
{
    EditorWindow e;
    saveSetting(appKey(), u"General"_s, u"FindString"_s, u"Dim"_s);
    frmCreateWiz &w = e.open(0);
    e.setText(u"Dim a\r\nReDim b\r\nDIM c"_s);
    QVERIFY(w.MenuClick(DevCommand::Find));
    frmFindReplace *d = shownDialog(w);
    findBox(d)->setText(u"DIM"_s);
    matchCaseBox(d)->setChecked(true);
    e.select(0);
    QVERIFY(w.MenuClick(DevCommand::FindNext));
    // The text holds "Dim" at 0, "Dim" inside "ReDim" at 9 and "DIM" at 16. The remembered "Dim"
    // would be found at 0, so 16 shows that the text and the Match Case box of the open dialog
    // were used.
    QCOMPARE(selectionStart(e), qsizetype(16));
    QVERIFY(w.FindOpen());
}

// The main function sets up a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_FrmFindReplace)
#include "tst_frmfindreplace.moc"

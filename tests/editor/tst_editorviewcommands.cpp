// The development window's Font command (the font dialog's choice kept in the settings and
// shown in the text area) and CodeBlock Definition, CodeBlockView: the help topic of a keyword
// under the caret, or the report that the caret is on no delimited name.

#include "editorwindow.h"

#include "support/dialoganswers.h"

#include "core/ui/helpviewer.h"
#include "editor/developmentmenus.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace {

// A family the font dialog offers in every style of bold and italic, so that its choice keeps
// them as they are set.
QString familyWithStyles()
{
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family))
            continue;
        const QStringList styles = QFontDatabase::styles(family);
        bool all = true;
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                QFont font(family);
                font.setBold(bold);
                font.setItalic(italic);
                all = all && styles.contains(QFontDatabase::styleString(font));
            }
        }
        if (all)
            return family;
    }
    return QString();
}

HelpViewer *shownHelp()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<HelpViewer *>(top); viewer && viewer->isVisible())
            return viewer;
    }
    return nullptr;
}

} // namespace

class tst_EditorViewCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void fontChosen_data();
    void fontChosen();
    void fontCancelled();
    void codeBlockView_data();
    void codeBlockView();
};

void tst_EditorViewCommands::initTestCase()
{
    HelpViewer::setHelpFolder(QStringLiteral(KVRN_PROGRAM_DIR "/help"));
}

void tst_EditorViewCommands::cleanup()
{
    if (HelpViewer *help = shownHelp())
        help->close();
}

void tst_EditorViewCommands::fontChosen_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("stored"); // the size kept
    QTest::newRow("bold, a whole size") << 12.0 << true << false << 12;
    QTest::newRow("italic, a fractional size to the nearest whole") << 10.6 << false << true << 11;
    QTest::newRow("too large: the largest offered") << 40.0 << false << false << 24;
    QTest::newRow("too small: the smallest offered") << 2.0 << true << true << 4;
}

void tst_EditorViewCommands::fontChosen()
{
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, stored);
    EditorWindow e;
    frmCreateWiz &w = e.open();
    const QString family = familyWithStyles();
    if (family.isEmpty())
        QSKIP("No font family of this system has bold and italic styles.");
    QFont chosen(family);
    chosen.setPointSizeF(points);
    chosen.setBold(bold);
    chosen.setItalic(italic);
    QFont offered;
    DialogAnswers answers([&](QDialog &dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(&dialog);
        QVERIFY(fonts);
        offered = fonts->currentFont();
        fonts->setCurrentFont(chosen);
        fonts->accept();
    });
    const QFont before = e.box()->font();
    QVERIFY(w.MenuClick(DevCommand::Font));
    QCOMPARE(answers.shown, QStringList{u"QFontDialog"_s});
    // The dialog started from the text area's font.
    QCOMPARE(offered.family().toLower(), before.family().toLower());
    QCOMPARE(offered.bold(), before.bold());
    const QFont font = e.box()->font();
    QCOMPARE(font.pointSize(), stored);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(editorSettings().fontSize, stored);
    // Kept in the settings store at once.
    QCOMPARE(storedSetting(u"Wizard"_s, u"FontName"_s), font.family());
    QCOMPARE(storedSetting(u"Wizard"_s, u"FontSize"_s), QString::number(stored));
    QCOMPARE(storedSetting(u"Wizard"_s, u"FontBold"_s), bold ? u"True"_s : u"False"_s);
    QCOMPARE(storedSetting(u"Wizard"_s, u"FontItalic"_s), italic ? u"True"_s : u"False"_s);
    QVERIFY(e.messagesAsked().isEmpty());
}

void tst_EditorViewCommands::fontCancelled()
{
    EditorWindow e;
    frmCreateWiz &w = e.open();
    deleteSetting(appKey(), u"Wizard"_s);
    const QFont before = e.box()->font();
    DialogAnswers answers([](QDialog &dialog) { dialog.reject(); });
    QVERIFY(w.MenuClick(DevCommand::Font));
    QCOMPARE(answers.shown, QStringList{u"QFontDialog"_s});
    QCOMPARE(e.box()->font(), before);
    QCOMPARE(storedSetting(u"Wizard"_s, u"FontSize"_s), u"<missing>"_s);
}

void tst_EditorViewCommands::codeBlockView_data()
{
    QTest::addColumn<QString>("text"); // stored; "|" marks the caret and is dropped
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("page"); // the help page shown; empty: none
    QTest::addColumn<QString>("message");
    const QString notUnder = u"Cursor not under delimited name."_s;
    const QString offered = u"Code block does not exist, would you like to create a new code "
                            "block with this name?"_s;
    // A keyword opens the topic of its help context: IF, ELSEIF and ENDIF share one.
    QTest::newRow("a keyword: its help topic")
        << u"x\r\n<I|F> A THEN\r\n"_s << u"<"_s << u">"_s << u"blocks.html"_s << QString();
    QTest::newRow("a keyword after a multi-byte character, in another spelling")
        << u"\u00e9\r\n\u00e9 |<tbm> 4\r\n"_s << u"<"_s << u">"_s << u"indentation.html"_s
        << QString();
    QTest::newRow("a keyword with the wizard's own delimiters")
        << u"[[ENDIF]]|"_s << u"[["_s << u"]]"_s << u"blocks.html"_s << QString();
    QTest::newRow("a keyword in small letters with blanks around it")
        << u"< prompt |> YN,A"_s << u"<"_s << u">"_s << u"prompt.html"_s << QString();
    QTest::newRow("a number: the contents")
        << u"<IF> A = <1|2> THEN"_s << u"<"_s << u">"_s << u"contents.html"_s << QString();
    QTest::newRow("an empty name") << u"Dim <|> As"_s << u"<"_s << u">"_s << QString() << notUnder;
    // Blanks are a name: the code block dialog asks to create it.
    QTest::newRow("a name of one blank: its code block")
        << u"Dim <| > As"_s << u"<"_s << u">"_s << QString() << offered;
    QTest::newRow("no name on the caret's line")
        << u"<IF> A THEN\r\nplain| text\r\n<ENDIF>"_s << u"<"_s << u">"_s << QString() << notUnder;
    QTest::newRow("a plain-text wizard")
        << u"<I|F>"_s << QString() << QString() << QString() << notUnder;
    // The code block of that name is opened; the catalog has none, so it offers to make one.
    QTest::newRow("a name that is no keyword: its code block")
        << u"Dim <Form|Name> As Form"_s << u"<"_s << u">"_s << QString() << offered;
}

void tst_EditorViewCommands::codeBlockView()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, page);
    QFETCH(QString, message);
    EditorWindow e;
    frmCreateWiz &w = e.open();
    const qsizetype caret = text.indexOf(u'|');
    text.remove(caret, 1);
    e.setText(text);
    // The delimiters are the wizard's: set as the Properties dialog sets them.
    DialogAnswers answers([&](QDialog &dialog) {
        if (!dialog.findChild<QLineEdit *>(u"txtDelimiter(0)"_s))
            return; // not the properties dialog: closed as it is
        dialog.findChild<QLineEdit *>(u"txtDelimiter(0)"_s)->setText(left);
        dialog.findChild<QLineEdit *>(u"txtDelimiter(1)"_s)->setText(right);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
    });
    QVERIFY(w.MenuClick(DevCommand::Properties));
    QCOMPARE(w.wizard().LeftDelimiter, left);
    e.select(caret);
    QVERIFY(w.MenuClick(DevCommand::CodeBlockDefinition));
    QCOMPARE(e.messagesAsked(), message.isEmpty() ? QStringList() : QStringList{message});
    HelpViewer *help = shownHelp();
    QCOMPARE(help ? help->browser()->source().fileName() : QString(), page);
    QCOMPARE(e.text(), text);
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    tst_EditorViewCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editorviewcommands.moc"

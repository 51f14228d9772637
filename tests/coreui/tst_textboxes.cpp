#include "core/crlf.h"
#include "core/insertmode.h"
#include "core/ui/textboxes.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A text box wired to the key routines, holding `text` with `from`..`to` selected.
struct Box
{
    QPlainTextEdit edit;
    QLabel indicator;
    Box(const QString &text, int from, int to)
    {
        attachEditKeys(&edit, &indicator);
        edit.setPlainText(text);
        QTextCursor c = edit.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
        edit.show();
        edit.setFocus();
    }
    QString selected() const
    {
        return edit.textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
};

} // namespace

class tst_TextBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setInsertMode(true); }
    void insertKey_data();
    void insertKey();
    void typingLeavesTheMode_data();
    void typingLeavesTheMode();
    void blockIndent_data();
    void blockIndent();
    void overwrite_data();
    void overwrite();
    void centring_data();
    void centring();
    void copyFont();
    void lineBreaksAtTheWidgetEdge_data();
    void lineBreaksAtTheWidgetEdge();
    void hourglassCursor();
};

void tst_TextBoxes::insertKey_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("flips");

    QTest::newRow("alone") << int(Qt::NoModifier) << true;
    QTest::newRow("with Shift") << int(Qt::ShiftModifier) << false;
    QTest::newRow("with Ctrl") << int(Qt::ControlModifier) << false;
    QTest::newRow("with Alt") << int(Qt::AltModifier) << false;
    QTest::newRow("on the keypad") << int(Qt::KeypadModifier) << true;
}

void tst_TextBoxes::insertKey()
{
    QFETCH(int, modifiers);
    QFETCH(bool, flips);
    Box box(u"abc"_s, 0, 0);
    QTest::keyClick(&box.edit, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(InsertMode(), !flips);
    QCOMPARE(box.indicator.text(), flips ? u"OVR"_s : QString());
    if (flips) {
        QTest::keyClick(&box.edit, Qt::Key_Insert);
        QVERIFY(InsertMode());
        QCOMPARE(box.indicator.text(), u"INS"_s);
    }
}

void tst_TextBoxes::typingLeavesTheMode_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("insert") << true << int(Qt::NoModifier);
    QTest::newRow("insert, with Shift") << true << int(Qt::ShiftModifier);
    QTest::newRow("overwrite") << false << int(Qt::NoModifier);
    QTest::newRow("overwrite, with Shift") << false << int(Qt::ShiftModifier);
}

void tst_TextBoxes::typingLeavesTheMode()
{
    // Every printable character is typed and none of them is taken for a key such as Insert.
    QFETCH(bool, insert);
    QFETCH(int, modifiers);
    Box box(u"xyz"_s, 0, 0);
    setInsertMode(insert);
    showInsOvr(&box.indicator);
    const QString indicator = box.indicator.text();
    for (char c = 0x20; c <= 0x7e; ++c) {
        const QString typed(QLatin1Char{c});
        box.edit.setPlainText(u"xyz"_s);
        box.edit.moveCursor(QTextCursor::Start);
        QTest::keyClick(&box.edit, c, Qt::KeyboardModifiers(modifiers));
        QVERIFY2(InsertMode() == insert, qPrintable(typed));
        QCOMPARE(box.indicator.text(), indicator);
        QCOMPARE(box.edit.toPlainText(), typed + (insert ? u"xyz"_s : u"yz"_s));
    }
}

void tst_TextBoxes::blockIndent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("result");
    // The changed text stays selected: result from `from` up to the end of the change.

    QTest::newRow("outdent a tab, a blank, a letter")
        << u"\tone\n two\nthree"_s << 0 << 14 << true << u"one\ntwo\nthree"_s;
    QTest::newRow("indent, no tab after the final break")
        << u"a\nb\nc"_s << 0 << 4 << false << u"\ta\n\tb\nc"_s;
    QTest::newRow("indent inside one line")
        << u"hello world"_s << 6 << 11 << false << u"hello \tworld"_s;
    QTest::newRow("outdent removes one character a line")
        << u"\t\tx\n  y"_s << 0 << 6 << true << u"\tx\n y"_s;
}

void tst_TextBoxes::blockIndent()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, shift);
    QFETCH(QString, result);
    Box box(text, from, to);
    const int changedBy = int(result.size() - text.size());
    QTest::keyClick(&box.edit, shift ? Qt::Key_Backtab : Qt::Key_Tab,
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(box.edit.toPlainText(), result);
    // The new text stays selected from the same start.
    QCOMPARE(box.edit.textCursor().selectionStart(), from);
    QCOMPARE(box.selected(), result.mid(from, to - from + changedBy));
}

void tst_TextBoxes::overwrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");

    QTest::newRow("replaces the next character") << u"abc"_s << 1 << int(Qt::Key_X) << u"axc"_s;
    QTest::newRow("replaces the line break at a line's end")
        << u"abc\ndef"_s << 3 << int(Qt::Key_X) << u"abcxdef"_s;
    QTest::newRow("appends at the end of the text") << u"abc"_s << 3 << int(Qt::Key_Y) << u"abcy"_s;
    QTest::newRow("backspace works as usual") << u"abc"_s << 1 << int(Qt::Key_Backspace) << u"bc"_s;
    QTest::newRow("Enter breaks the line") << u"abc"_s << 1 << int(Qt::Key_Return) << u"a\nbc"_s;
}

void tst_TextBoxes::overwrite()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, key);
    QFETCH(QString, result);
    Box box(text, at, at);
    setInsertMode(false);
    QTest::keyClick(&box.edit, Qt::Key(key));
    QCOMPARE(box.edit.toPlainText(), result);
}

void tst_TextBoxes::centring_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("over a window")
        << QRect(100, 100, 400, 300) << QSize(200, 100) << QPoint(200, 200);
    QTest::newRow("over the screen")
        << QRect(0, 0, 1000, 800) << QSize(200, 100) << QPoint(400, 350);
    QTest::newRow("held at the right and bottom")
        << QRect(800, 700, 200, 100) << QSize(400, 300) << QPoint(600, 500);
    QTest::newRow("held at the left and top")
        << QRect(0, 0, 100, 100) << QSize(400, 300) << QPoint(0, 0);
}

void tst_TextBoxes::centring()
{
    QFETCH(QRect, target);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeft);
    QCOMPARE(centerRect(target, size, QRect(0, 0, 1000, 800)).topLeft(), topLeft);
}

void tst_TextBoxes::copyFont()
{
    QLabel target;
    QFont source(u"Serif"_s, 14);
    source.setBold(true);
    source.setItalic(true);
    const qreal size = target.font().pointSizeF();
    CopyFont(&target, source, true);
    QCOMPARE(target.font().family(), source.family());
    QCOMPARE(target.font().pointSizeF(), size);
    QVERIFY(target.font().bold() && target.font().italic());
    CopyFont(&target, source);
    QCOMPARE(target.font().pointSizeF(), 14.0);
}

void tst_TextBoxes::lineBreaksAtTheWidgetEdge_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("widgetPosition");
    QTest::addColumn<int>("storedPosition");

    QTest::newRow("no breaks") << u"abc"_s << u"abc"_s << 2 << 2;
    QTest::newRow("after two breaks") << u"a\r\nb\r\nc"_s << u"a\nb\nc"_s << 4 << 6;
    QTest::newRow("on a break") << u"a\r\nb"_s << u"a\nb"_s << 1 << 1;
    QTest::newRow("past the end") << u"a\r\n"_s << u"a\n"_s << 2 << 3;
}

void tst_TextBoxes::lineBreaksAtTheWidgetEdge()
{
    QFETCH(QString, stored);
    QFETCH(QString, widget);
    QFETCH(int, widgetPosition);
    QFETCH(int, storedPosition);
    QCOMPARE(toWidgetText(stored), widget);
    QCOMPARE(toStoredText(widget), stored);
    QCOMPARE(toStoredPosition(widget, widgetPosition), storedPosition);
    QCOMPARE(toWidgetPosition(stored, storedPosition), widgetPosition);
}

void tst_TextBoxes::hourglassCursor()
{
    CursorPointerDisplay display;
    setPointerDisplay(&display);
    PushMousePointer(MousePointer::Hourglass);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PushMousePointer(MousePointer::Hourglass);
    PopMousePointer();
    QVERIFY(QGuiApplication::overrideCursor());
    PopMousePointer();
    QVERIFY(!QGuiApplication::overrideCursor());
    setPointerDisplay(nullptr);
}

QTEST_MAIN(tst_TextBoxes)
#include "tst_textboxes.moc"

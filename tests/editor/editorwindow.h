#pragma once

// A development window over a small catalog of the test's own, opened as the editor's process
// opens it, with scripted answers to its messages.

#include "support/dialoganswers.h"
#include "support/testcatalog.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/settings.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "editor/editorprocess.h"
#include "editor/editorsettings.h"
#include "editor/ui/frmcreatewiz.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The root holds Readme and the folder Tools; Tools holds Header (two lines) and Footer, a
// favourite of the 32-bit add-in.
struct EditorCatalog
{
    TestCatalog catalog;
    qint32 tools = storeFolder(-1, QStringLiteral("Tools"));
    qint32 header
        = storeWizard(tools, QStringLiteral("Header"), QStringLiteral("' Header\r\n' <Name>\r\n"));
    qint32 footer = storeWizard(tools, QStringLiteral("Footer"), QStringLiteral("' End"), 1);
    qint32 readme = storeWizard(-1, QStringLiteral("Readme"), QStringLiteral("Read me"));
};

struct EditorWindow
{
    EditorCatalog c;
    ScriptedMessages messages;
    std::unique_ptr<frmCreateWiz> window;
    std::unique_ptr<QSignalSpy> unloads;

    EditorWindow() { editorProcess() = EditorProcess{}; }
    ~EditorWindow()
    {
        if (window)
            window->hide();
        editorProcess() = EditorProcess{};
    }

    // Makes the window and shows it, which loads the wizard with the key `key`.
    frmCreateWiz &open(qint32 key = 0)
    {
        editorProcess().wizardKeyToOpen = key;
        return show();
    }
    // The same for an editor started as a program with `commandLine`.
    frmCreateWiz &openAsProgram(const QString &commandLine)
    {
        editorProcess().startedAsProgram = true;
        editorProcess().commandLine = commandLine;
        return show();
    }
    frmCreateWiz &show()
    {
        editorSettings() = EditorSettings{};
        window = std::make_unique<frmCreateWiz>();
        unloads = std::make_unique<QSignalSpy>(window.get(), &frmCreateWiz::unloaded);
        window->show();
        return *window;
    }

    template<typename W>
    W *child(const QString &name) const
    {
        W *w = window->findChild<W *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QPlainTextEdit *box() const { return window->txtWizard(); }
    QLabel *status() const { return child<QLabel>(QStringLiteral("StatusBar")); }
    QLabel *insOvr() const { return child<QLabel>(QStringLiteral("lblInsOvr")); }
    Toolbar *toolbar() const { return child<Toolbar>(QStringLiteral("Toolbar")); }
    QAction *item(qint16 menuId) const { return window->menuItem(menuId); }

    // Types `typed` into the text area, a line feed as the Return key.
    void type(const QString &typed) const
    {
        for (const QChar c : typed) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(box(), Qt::Key_Return);
            else
                QTest::keyClicks(box(), QString(c));
        }
    }
    // The text area's text as stored (CR LF line breaks).
    QString text() const { return toStoredText(boxText(box()->document())); }
    // Puts stored text into the text area, as a load does.
    void setText(const QString &stored) const { setBoxText(box(), toWidgetText(stored)); }
    // Puts the caret at a position of the stored text, selecting `length` characters from it.
    void select(qsizetype start, qsizetype length = 0) const
    {
        const QString widget = boxText(box()->document());
        const QString stored = toStoredText(widget);
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(boxPosition(box()->document(), toWidgetPosition(stored, start)));
        cursor.setPosition(boxPosition(box()->document(), toWidgetPosition(stored, start + length)),
                           QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }
    // Presses and releases toolbar button `index` (from 1) with the pointer resting on it.
    void press(int index) const
    {
        Toolbar *bar = toolbar();
        const QPoint at(bar->buttons().at(index - 1).X + ToolbarButtonSize / 2,
                        ToolbarButtonSize / 2);
        bar->setCursorSource([bar, at] { return bar->mapToGlobal(at); });
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    }
    // The captions of the File menu's recent items that are shown, and whether the separator
    // above them is.
    QStringList shownRecent() const
    {
        QStringList shown;
        for (qint16 id = 113; id <= 116; ++id) {
            if (item(id)->isVisible())
                shown.append(item(id)->text());
        }
        return shown;
    }
    QStringList messagesAsked() const
    {
        QStringList texts;
        for (const ScriptedMessages::Asked &a : messages.asked)
            texts.append(a.text);
        return texts;
    }
};

inline QString storedSetting(const QString &section, const QString &key)
{
    return getSetting(appKey(), section, key, QStringLiteral("<missing>"));
}

inline QString captionOf(const QString &name)
{
    return QLatin1Char('\'') + name
           + QStringLiteral("' - Quorvane Tesselo 97 Development Environment [edit] ");
}

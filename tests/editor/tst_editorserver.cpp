// The editor's automation class served by this process on a bus of the test's own, called by a
// client on a second connection as another program would call it, and the editor program's
// stand-alone start.

#include "support/dialoganswers.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"
#include "support/testenvironment.h"

#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "automation/program/serverprogram.h"
#include "automation/waitedcall.h"
#include "core/crlf.h"
#include "editor/developmentmenus.h"
#include "editor/editorprocess.h"
#include "editor/server/developmentwindow.h"
#include "editor/server/editorprogram.h"
#include "editor/ui/frmcreatewiz.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Qt keeps the client's connection under this name. initTestCase opens it,
// QDBusConnection(ConnectionName) then looks up that same connection instead of opening another,
// and cleanupTestCase drops it by the same name.
const QString ConnectionName = u"client"_s;

// The expected caption is compared as a whole, so the space after "[edit]" belongs to it.
QString captionOf(const QString &name)
{
    return u"'"_s + name + u"' - Quorvane Tesselo 97 Development Environment [edit] "_s;
}

// The development windows shown.
QList<frmCreateWiz *> shownWindows()
{
    // topLevelWidgets() also lists hidden widgets, so the visibility test is what separates a
    // window on the screen from one merely created.
    QList<frmCreateWiz *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<frmCreateWiz *>(w); window && window->isVisible())
            shown.append(window);
    }
    return shown;
}

// The text the window's text area shows.
QString shownText(const frmCreateWiz &window)
{
    // The area is found by its object name and read through its Qt property, so its class need not
    // be known here. Lines are separated by "\n" in this text, while toStoredText makes the stored
    // form. Without such a child the result is an empty string.
    const QWidget *area = window.findChild<QWidget *>(u"txtWizard"_s);
    return area ? area->property("plainText").toString() : QString();
}

} // namespace

// Both ends live in this process but talk over a private bus: m_server offers the editor class on
// the session connection, and the tests call it through the client connection. The windows a call
// opens can therefore be inspected directly. Bus, servers and catalog are built once for all
// cases; the messages and the editor's process-wide state are renewed for each case.
class tst_EditorServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void executeOpensTheWizard_data();
    void executeOpensTheWizard();
    void executeAgainKeepsTheOpenWizard();
    void shutDownRunsExit_data();
    void shutDownRunsExit();
    void closedWindowIsGone();
    void membersInInterfaceOrder();
    void wrongCallsGetErrors_data();
    void wrongCallsGetErrors();

    void standAlonePassesItsCommandLine_data();
    void standAlonePassesItsCommandLine();

private:
    // A new editor object, held by the client.
    AutomationObject createEditor();
    bool call(const AutomationObject &editor, const QString &method);
    bool set(const AutomationObject &editor, const QString &name, const QVariant &value);

    // Members are destroyed in reverse order, so the catalog and the bus, declared first, outlast
    // the program and the servers that work with them.
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<PrivateSessionBus> m_bus;
    // Used in two ways: m_server calls its createObject for the clients' requests, and the
    // stand-alone cases call its standAlone directly, without the bus.
    std::unique_ptr<ServerProgram> m_program;
    std::unique_ptr<AutomationServer> m_server;
    std::unique_ptr<AutomationServer> m_clientServer; // serves the client's environment
    std::unique_ptr<TestEnvironment> m_environment;
    // Stands in for the user at the editor's questions: a case puts its replies in `answers` and
    // finds the questions put to it in `asked`.
    std::unique_ptr<ScriptedMessages> m_messages;
    qint32 m_formsFolder = 0;
};

void tst_EditorServer::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_catalog = std::make_unique<TestCatalog>();
    QVERIFY(m_catalog->isValid());
    // This has to come before the first sessionBus() call. Qt opens that connection once and keeps
    // it, and it must lead to this bus, because the client below connects to this bus by address.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    registerAutomationTypes();
    m_program = std::make_unique<ServerProgram>(editorProgram());
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    // The factory runs later, when a client asks for an object, and uses m_program and m_server
    // through `this`; both must exist as long as the class is served.
    QVERIFY2(m_server->serveClass(
                 m_program->automationClass, [this] { return m_program->createObject(*m_server); },
                 error),
             qPrintable(error));
    // A second connection has its own unique name on the bus, so the server sees its calls as
    // coming from another client although the process is the same.
    const QDBusConnection client = QDBusConnection::connectToBus(m_bus->address(), ConnectionName);
    QVERIFY(client.isConnected());
    // The environment is exported on the client's connection, so a VBInstance reference given to
    // the editor points back to the caller's side, as it would with two programs.
    m_clientServer = std::make_unique<AutomationServer>(client);
    QVERIFY2(m_clientServer->start(error), qPrintable(error));
    m_environment = std::make_unique<TestEnvironment>(*m_clientServer);
    // The parent -1 puts the folder at the top of the catalog, which is why the stand-alone cases
    // reach it as CATALOG\Forms.
    m_formsFolder = storeFolder(-1, u"Forms"_s);
    QVERIFY(m_formsFolder != 0);
    // The wizard that the stand-alone starts name.
    QVERIFY(storeWizard(m_formsFolder, u"Stand Alone"_s, toStoredText(u"stand alone\n"_s)) != 0);
}

void tst_EditorServer::init()
{
    m_messages = std::make_unique<ScriptedMessages>();
    // This state is shared by the whole process. Without the reset, a version or wizard key left
    // by one case would show up in the next; wrongCallsGetErrors relies on finding both at 0.
    editorProcess() = EditorProcess();
}

void tst_EditorServer::cleanup()
{
    // The next case starts without a window, whatever this one left.
    delete developmentWindow();
    QTRY_VERIFY(shownWindows().isEmpty());
    // A client's release travels over the bus, so the count falls to 0 only once events have been
    // handled. The case's own editor objects went out of scope before this runs.
    QTRY_COMPARE(m_server->createdObjectCount(), 0);
    m_messages.reset();
}

void tst_EditorServer::cleanupTestCase()
{
    // The environment goes before the server it was built on, and both servers go before the
    // client connection is dropped. The bus itself is still running at this point.
    m_environment.reset();
    m_clientServer.reset();
    m_server.reset();
    QDBusConnection::disconnectFromBus(ConnectionName);
}

// A failure is only printed here; the caller sees it through isNothing() or through its next call
// failing. The object lives on the server until the returned one is released or destroyed.
AutomationObject tst_EditorServer::createEditor()
{
    AutomationObject editor;
    QString error;
    if (!AutomationObject::create(ClassName::Editor, editor, error,
                                  QDBusConnection(ConnectionName)))
        qWarning("CreateObject: %s", qPrintable(error));
    return editor;
}

// Sends a method without arguments and ignores any result. The error text is printed here so that
// callers can chain set and call in one QVERIFY.
bool tst_EditorServer::call(const AutomationObject &editor, const QString &method)
{
    QString error;
    if (!editor.call(method, {}, nullptr, error)) {
        qWarning("%s: %s", qPrintable(method), qPrintable(error));
        return false;
    }
    return true;
}

// The C++ type inside `value` decides the D-Bus type sent, so callers wrap qint32 for ID and
// qint16 for VBVersion. Another width is refused, as wrongCallsGetErrors shows.
bool tst_EditorServer::set(const AutomationObject &editor, const QString &name,
                           const QVariant &value)
{
    QString error;
    if (!editor.set(name, value, error)) {
        qWarning("Set %s: %s", qPrintable(name), qPrintable(error));
        return false;
    }
    return true;
}

void tst_EditorServer::executeOpensTheWizard_data()
{
    QTest::addColumn<bool>("stored"); // a catalog wizard's ID; else ID 0
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text"); // as the text area shows it
    QTest::newRow("a catalog wizard")
        << true << captionOf(u"About Box"_s) << u"Sub About()\nEnd Sub\n"_s;
    QTest::newRow("ID 0: a new wizard") << false << captionOf(u"Wizard"_s) << QString();
}

void tst_EditorServer::executeOpensTheWizard()
{
    QFETCH(bool, stored);
    const qint32 id = stored ? storeWizard(m_formsFolder, u"About Box"_s,
                                           toStoredText(u"Sub About()\nEnd Sub\n"_s))
                             : 0;
    AutomationObject editor = createEditor();
    QVERIFY(!editor.isNothing());
    // The clients' order: ID, then VBInstance and VBVersion.
    QVERIFY(set(editor, u"ID"_s, QVariant::fromValue(id)));
    QVERIFY(set(editor, u"VBInstance"_s, QVariant::fromValue(m_environment->ref())));
    QVERIFY(set(editor, u"VBVersion"_s, QVariant::fromValue(qint16(32))));
    // Setting the properties alone opens nothing; the window appears only with Execute.
    QVERIFY(shownWindows().isEmpty());
    QVERIFY(call(editor, u"Execute"_s));
    // Released before the checks, so that everything below also shows the window living on without
    // the object that opened it.
    editor.release();

    QCOMPARE(shownWindows().size(), 1);
    frmCreateWiz *window = shownWindows().first();
    QCOMPARE(window, developmentWindow());
    // Execute may return before the wizard is loaded, so caption and text are read only after
    // loaded() turns true.
    QTRY_VERIFY(window->loaded());
    QTEST(window->windowTitle(), "caption");
    QTEST(shownText(*window), "text");
    QCOMPARE(window->wizard().ID, id);
    // What the window passes on to the engine when it runs a wizard.
    QCOMPARE(editorProcess().vbVersion, qint16(32));
    // The editor holds a proxy of its own, so the two are compared by the reference behind it.
    QCOMPARE(DevEnvironmentProxy::refOf(editorProcess().vbInstance), m_environment->ref());
    QVERIFY(!editorProcess().startedAsProgram);
    // Released, the object goes; the window stays.
    QTRY_COMPARE(m_server->createdObjectCount(), 0);
    QVERIFY(window->isVisible());
}

void tst_EditorServer::executeAgainKeepsTheOpenWizard()
{
    const qint32 first = storeWizard(m_formsFolder, u"First"_s, toStoredText(u"first\n"_s));
    const qint32 second = storeWizard(m_formsFolder, u"Second"_s, toStoredText(u"second\n"_s));
    AutomationObject editor = createEditor();
    QVERIFY(set(editor, u"ID"_s, QVariant::fromValue(first)) && call(editor, u"Execute"_s));
    frmCreateWiz *window = developmentWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->loaded());
    // Minimized so that the second Execute has a visible effect to check: it must restore the
    // window.
    window->showMinimized();
    // Another client asks for the second wizard: the same window comes to the front, still
    // with the first.
    AutomationObject other = createEditor();
    QVERIFY(set(other, u"ID"_s, QVariant::fromValue(second)) && call(other, u"Execute"_s));
    QCOMPARE(shownWindows(), QList<frmCreateWiz *>{window});
    QVERIFY(!window->isMinimized());
    QCOMPARE(window->windowTitle(), captionOf(u"First"_s));
    QCOMPARE(window->wizard().ID, first);
    QCOMPARE(shownText(*window), u"first\n"_s);
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_EditorServer::shutDownRunsExit_data()
{
    QTest::addColumn<bool>("changed");      // the text was edited
    QTest::addColumn<QList<int>>("answer"); // to the question whether to save
    QTest::addColumn<bool>("closes");
    QTest::newRow("unchanged: closes without a question") << false << QList<int>() << true;
    QTest::newRow("changed, No: closes") << true << QList<int>{MessageResponse::No} << true;
    QTest::newRow("changed, Cancel: stays") << true << QList<int>{MessageResponse::Cancel} << false;
}

void tst_EditorServer::shutDownRunsExit()
{
    QFETCH(bool, changed);
    QFETCH(QList<int>, answer);
    QFETCH(bool, closes);
    AutomationObject editor = createEditor();
    QVERIFY(set(editor, u"ID"_s, QVariant::fromValue(qint32(0))) && call(editor, u"Execute"_s));
    // A QPointer becomes null when the window is deleted, so it can still be tested after
    // ShutDown.
    QPointer<frmCreateWiz> window = developmentWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->loaded());
    if (changed) {
        auto *area = window->findChild<QWidget *>(u"txtWizard"_s);
        QVERIFY(area);
        // Real key events go to the text area, so the wizard becomes modified the way typing
        // modifies it.
        QTest::keyClicks(area, u"edited"_s);
    }
    // The question comes up while ShutDown is being carried out, so its answer must be in place
    // before the call. An empty list goes with the unchanged case, where no question is expected.
    m_messages->answers = answer;
    // The call succeeds even when the user cancels; only the window that remains tells the
    // client's request was declined.
    QVERIFY(call(editor, u"ShutDown"_s));
    QCOMPARE(m_messages->asked.size(), changed ? 1 : 0);
    if (changed)
        QCOMPARE(m_messages->asked[0].text,
                 u"This wizard has been modified, do you want to save changes."_s);
    QCOMPARE(!shownWindows().isEmpty(), !closes);
    if (!closes)
        QCOMPARE(developmentWindow(), window.data());
    // A ShutDown with no window open does nothing.
    if (closes)
        QVERIFY(call(editor, u"ShutDown"_s));
}

void tst_EditorServer::closedWindowIsGone()
{
    // The program ends when it shows no window: a closed window is not only hidden, it is
    // deleted, and the next Execute loads anew.
    const qint32 id = storeWizard(m_formsFolder, u"Again"_s, toStoredText(u"again\n"_s));
    AutomationObject editor = createEditor();
    // No ID was set on this object, so this opens a new wizard; the stored one is asked for only
    // after the window has gone.
    QVERIFY(call(editor, u"Execute"_s));
    QPointer<frmCreateWiz> window = developmentWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->loaded());
    QVERIFY(set(editor, u"VBInstance"_s, QVariant::fromValue(m_environment->ref())));
    QVERIFY(call(editor, u"ShutDown"_s));
    // Deletion may follow the reply to ShutDown, so the test waits for the pointer to clear before
    // checking that nothing is left.
    QTRY_VERIFY(!window);
    QCOMPARE(developmentWindow(), nullptr);
    QVERIFY(shownWindows().isEmpty());
    // The environment went with the window.
    QVERIFY(!editorProcess().vbInstance);
    QVERIFY(set(editor, u"ID"_s, QVariant::fromValue(id)) && call(editor, u"Execute"_s));
    QVERIFY(developmentWindow());
    QTRY_VERIFY(developmentWindow()->loaded());
    QCOMPARE(developmentWindow()->windowTitle(), captionOf(u"Again"_s));
}

void tst_EditorServer::membersInInterfaceOrder()
{
    AutomationObject editor = createEditor();
    QDBusMessage introspect
        = QDBusMessage::createMethodCall(editor.ref().service, editor.ref().path.path(),
                                         u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s);
    const QDBusMessage reply = waitedCall(QDBusConnection(ConnectionName), introspect);
    const QString xml = reply.arguments().value(0).toString();
    const qsizetype start = xml.indexOf(u"<interface name=\""_s + ClassName::Editor + u'"');
    QVERIFY2(start >= 0, qPrintable(xml));
    // Only the editor's own interface is cut out, because the XML also describes standard
    // interfaces whose members and arguments would confuse the searches below.
    const QString own = xml.mid(start, xml.indexOf(u"</interface>"_s, start) - start);
    qsizetype at = 0;
    for (const QString &member :
         {u"VBInstance"_s, u"VBVersion"_s, u"ID"_s, u"Execute"_s, u"ShutDown"_s}) {
        // Each search starts where the previous member was found. A member that is missing or
        // stands earlier gives -1, which is below `at` and fails the check.
        const qsizetype found = own.indexOf(u"name=\""_s + member + u'"', at);
        QVERIFY2(found >= at, qPrintable(member + u" in order in "_s + own));
        at = found;
    }
    // The signatures fix what clients must send: (so) is a service name with an object path, n a
    // 16-bit and i a 32-bit signed integer.
    for (const QString &property :
         {u"<property name=\"VBInstance\" type=\"(so)\" access=\"write\">"_s,
          u"<property name=\"VBVersion\" type=\"n\" access=\"write\">"_s,
          u"<property name=\"ID\" type=\"i\" access=\"write\">"_s})
        QVERIFY2(own.contains(property), qPrintable(property));
    QVERIFY2(!own.contains(u"<arg"_s), qPrintable(u"Execute and ShutDown take nothing: "_s + own));
    QVERIFY(xml.contains(u"<method name=\"Release\""_s));
}

void tst_EditorServer::wrongCallsGetErrors_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("errorName");
    const QString props = u"org.freedesktop.DBus.Properties"_s;
    // Builds the three arguments of Properties.Set: interface, property name and value. The
    // QDBusVariant makes the value travel as a D-Bus variant, so the call itself is well formed
    // and only the type inside is wrong.
    auto set = [&](const QString &name, const QVariant &value) {
        return QVariantList{ClassName::Editor, name, QVariant::fromValue(QDBusVariant(value))};
    };
    QTest::newRow("Execute with an object reference")
        << ClassName::Editor + u".Execute"_s << QVariantList{QVariant::fromValue(ObjectRef())}
        << AutomationError::InvalidArgs;
    QTest::newRow("ID is write-only")
        << props + u".Get"_s << QVariantList{ClassName::Editor, u"ID"_s}
        << AutomationError::AccessDenied;
    QTest::newRow("VBVersion set with a 32-bit number")
        << props + u".Set"_s << set(u"VBVersion"_s, qint32(32)) << AutomationError::InvalidArgs;
    QTest::newRow("ID set with a text")
        << props + u".Set"_s << set(u"ID"_s, u"12"_s) << AutomationError::InvalidArgs;
}

void tst_EditorServer::wrongCallsGetErrors()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, args);
    AutomationObject editor = createEditor();
    // The message is built by hand so that wrong types reach the server unaltered. `member` is
    // split at its last dot: "org.freedesktop.DBus.Properties.Get" gives the interface
    // "org.freedesktop.DBus.Properties" and the method "Get".
    QDBusMessage call
        = QDBusMessage::createMethodCall(editor.ref().service, editor.ref().path.path(),
                                         member.section(u'.', 0, -2), member.section(u'.', -1));
    call.setArguments(args);
    const QDBusMessage reply = waitedCall(QDBusConnection(ConnectionName), call);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QTEST(reply.errorName(), "errorName");
    // Nothing was shown, nothing was stored.
    QVERIFY(shownWindows().isEmpty());
    QCOMPARE(editorProcess().vbVersion, qint16(0));
    QCOMPARE(editorProcess().wizardKeyToOpen, 0);
}

void tst_EditorServer::standAlonePassesItsCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message"); // the one shown; none when empty
    // The shell would split an unquoted path at its space; joined again with one space, the two
    // parts name CATALOG\Forms\Stand Alone.
    QTest::newRow("a catalog path in two arguments")
        << QStringList{u"CATALOG\\Forms\\Stand"_s, u"Alone"_s} << captionOf(u"Stand Alone"_s)
        << QString();
    QTest::newRow("letter case and CATALOG left out")
        << QStringList{u"forms\\stand alone"_s} << captionOf(u"Stand Alone"_s) << QString();
    QTest::newRow("no arguments: a new wizard")
        << QStringList() << captionOf(u"Wizard"_s) << QString();
    QTest::newRow("a path that does not resolve: a new wizard")
        << QStringList{u"CATALOG\\Nowhere"_s} << captionOf(u"Wizard"_s)
        << u"Wizard 'CATALOG\\Nowhere' is not found."_s;
}

void tst_EditorServer::standAlonePassesItsCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // A start by the user has no environment, whatever was set before.
    editorProcess().vbVersion = 16;
    editorProcess().vbInstance = DevEnvironmentProxy::fromRef(m_environment->ref());
    // The plain message box of a path that does not resolve, answered as a user would.
    QStringList boxTexts;
    // Only message boxes are answered; their text is kept for the comparison with `message` at the
    // end.
    DialogAnswers boxes([&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            boxTexts.append(box->text());
            box->accept();
        }
    });
    QString caption;
    bool wasShown = false;
    QTimer user;
    // standAlone returns only after its window is unloaded, so the checks on the open window are
    // made from this timer, which runs in its event loop. Ticks before the window has loaded do
    // nothing.
    connect(&user, &QTimer::timeout, this, [&] {
        frmCreateWiz *window = developmentWindow();
        if (!window || !window->loaded())
            return;
        // Stopped first, so that no later tick can send Exit again. Visibility and caption are
        // copied now because the window is gone when standAlone returns.
        user.stop();
        wasShown = window->isVisible();
        caption = window->windowTitle();
        window->MenuClick(DevCommand::Exit);
    });
    user.start(20);
    QCOMPARE(m_program->standAlone(arguments), 0);
    QVERIFY(wasShown);
    QTEST(caption, "caption");
    QCOMPARE(editorProcess().startedAsProgram, true);
    QCOMPARE(editorProcess().commandLine, arguments.join(u' '));
    QCOMPARE(editorProcess().vbVersion, qint16(0));
    QVERIFY(!editorProcess().vbInstance);
    // A message may arrive in a plain box or through the scripted messages. Both are put together,
    // so a second or unexpected one fails the comparison whichever way it came.
    QStringList shown = boxTexts;
    for (const ScriptedMessages::Asked &asked : std::as_const(m_messages->asked))
        shown.append(asked.text);
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    // Returned once the window was unloaded; it is gone.
    QVERIFY(shownWindows().isEmpty());
    QCOMPARE(developmentWindow(), nullptr);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tst_EditorServer test;
    // qExec returns 0 only when no test failed, and that becomes the program's exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editorserver.moc"

// The real engine program, started by activation on a bus of the test's own, driven by the
// usual D-Bus clients that build their calls from the introspection data or cache the
// object's properties: dbus-python proxies, gdbus, busctl, a GLib proxy and gdbus monitor.

#include "support/busengine.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "automation/serverstart.h"
#include "core/appinit.h"
#include "core/crlf.h"
#include "core/settings.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The faulty wizard every client compiles, and what the engine reports of it.
const QString FaultyText = toStoredText(u"one\ntwo <Name\n"_s);
const QString FaultyMsg = u"Unmatched Delimiter"_s;
// Counted from one, with CRLF line ends: "one" and its line end take 1 to 5, "two " takes 6 to 9,
// so the unmatched delimiter is character 10. The length covers "<Name", 5 characters.
constexpr int FaultyOffset = 10;
constexpr int FaultyLength = 5;

// Debian's Python, which has the dbus and gi modules.
const QString Python = u"/usr/bin/python3"_s;

// The scripts are run from the source tree, so KVRN_SOURCE_DIR has to be a string literal that
// joins with the one after it.
QString clientScript(const QString &name)
{
    return QStringLiteral(KVRN_SOURCE_DIR "/tests/engine/clients/") + name;
}

// Runs a command line client; its standard output, or a failure with what it wrote.
bool runTool(const QString &program, const QStringList &arguments, QString &out, QString &errorText)
{
    QProcess tool;
    tool.start(program, arguments);
    // Also false when the program could not be started, which is why errorString() is reported. A
    // tool that hangs is killed and waited for, so that no QProcess is destroyed while its program
    // still runs.
    if (!tool.waitForFinished(60000)) {
        errorText = program + u" did not finish: "_s + tool.errorString();
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    // Trimming drops the final newline. compileWithGdbus cuts a fixed number of characters off the
    // end and compileWithBusctl counts lines, so both depend on it.
    out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        errorText = program + u' ' + arguments.join(u' ') + u": "_s
                    + QString::fromUtf8(tool.readAllStandardError());
        return false;
    }
    return true;
}

// The four error properties as a client read them.
struct ErrorReport
{
    // Starts as the opposite of what the faulty wizard must give, so a client that never fills in
    // the report fails the comparison.
    bool returnCode = true;
    QString msg;
    int offset = 0;
    int length = 0;
};

} // namespace

// Each case drives an engine from outside through D-Bus and compares what the client read with the
// constants above. The python scripts create and release their own engine object; gdbus and busctl
// make one call per process, so there the test holds the object and passes its reference on.
class tst_EngineClients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void introspectionListsTheStandardInterfaces();
    void standardClientsCompileAFaultyWizard_data();
    void standardClientsCompileAFaultyWizard();
    void monitorSeesTheRunEnd();
    void cachingProxyReadsTheFinalValues();

private:
    // An engine object held by this process, for the clients that make one call a run.
    bool holdEngine(AutomationObject &engine);
    bool compileWithGdbus(const ObjectRef &engine, ErrorReport &report, QString &errorText);
    bool compileWithBusctl(const ObjectRef &engine, ErrorReport &report, QString &errorText);

    // Set up once in initTestCase and kept for all cases, while the engine process itself comes
    // and goes with each case.
    std::unique_ptr<RegisteredEngine> m_engine;
};

// A failure here makes QtTest skip every case, so a missing tool is reported once by its path and
// not as a start error in each case.
void tst_EngineClients::initTestCase()
{
    m_engine = std::make_unique<RegisteredEngine>();
    QVERIFY2(m_engine->isValid(), qPrintable(m_engine->errorText()));
    for (const QString &tool : {Python, u"/usr/bin/gdbus"_s, u"/usr/bin/busctl"_s})
        QVERIFY2(QFile::exists(tool), qPrintable(tool + u" is not installed"_s));
}

// Runs after every case and every data row, when their local engine objects are already gone.
// Waiting until the name has left the bus makes the next activation start a new process with its
// initial property values, instead of reaching one that is about to end.
void tst_EngineClients::cleanup()
{
    // Each case's engine ends with its last object.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDBusConnection::sessionBus().interface()->isServiceRegistered(ClassName::Engine).value(),
        10000);
}

// The caller owns the object and has to keep it in scope for as long as the tools call it. The
// reason for a failure goes to the log, as the caller only sees false.
bool tst_EngineClients::holdEngine(AutomationObject &engine)
{
    QString error;
    if (!AutomationObject::create(ClassName::Engine, engine, error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

void tst_EngineClients::introspectionListsTheStandardInterfaces()
{
    AutomationObject engine;
    QVERIFY(holdEngine(engine));
    QString xml;
    QString error;
    QVERIFY2(runTool(u"/usr/bin/gdbus"_s,
                     {u"introspect"_s, u"--session"_s, u"--dest"_s, engine.ref().service,
                      u"--object-path"_s, engine.ref().path.path(), u"--xml"_s},
                     xml, error),
             qPrintable(error));
    // Every standard member is there with its arguments; every readable property says that
    // it is announced, every write-only one that it is not. The class and each of its members
    // carry their help strings.
    QStringList members;
    QStringList announced;
    QStringList silent;
    QStringList classMembers;
    QHash<QString, QString> help; // by interface, or interface.member
    QString interface;
    QString owner; // the interface or member an annotation belongs to
    QString property;
    QString access;
    // The XML is read as a stream, so the variables above remember where the reader is: the
    // current interface, the last property with its access, and the owner that the next help
    // string belongs to.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool member = reader.name() == u"method"_s || reader.name() == u"signal"_s
                            || reader.name() == u"property"_s;
        // After a member closes, a following annotation belongs to the interface again. Without
        // this, the help string of the class could be stored under its last member.
        if (token == QXmlStreamReader::EndElement && member)
            owner = interface;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Interfaces, members, arguments and annotations all carry their name in this attribute,
        // so it is read before the kind of element is known.
        const auto name = reader.attributes().value(u"name"_s).toString();
        if (member) {
            owner = interface + u'.' + name;
            if (interface == ClassName::Engine)
                classMembers.append(name);
        }
        if (reader.name() == u"interface"_s) {
            interface = owner = name;
        } else if (reader.name() == u"method"_s || reader.name() == u"signal"_s) {
            members.append(interface + u'.' + name);
        } else if (reader.name() == u"arg"_s && reader.attributes().hasAttribute(u"type"_s)) {
            // Arguments are nested in their method or signal, so the last entry is the one they
            // belong to. Types are added in document order whatever their direction: Get becomes
            // "Get s s v", two going in and one coming out.
            members.last() += u' ' + reader.attributes().value(u"type"_s).toString();
        } else if (reader.name() == u"property"_s) {
            property = name;
            access = reader.attributes().value(u"access"_s).toString();
        } else if (reader.name() == u"annotation"_s
                   && name == u"org.freedesktop.DBus.Property.EmitsChangedSignal"_s) {
            const QString value = reader.attributes().value(u"value"_s).toString();
            // Only a write-only property may say false; "read" and "readwrite" both require true.
            // A property without the annotation lands in neither list, which the checks on silent
            // and announced below would show.
            QCOMPARE(value, access == u"write"_s ? u"false"_s : u"true"_s);
            (value == u"true"_s ? announced : silent).append(property);
        } else if (reader.name() == u"annotation"_s && name == u"QuorvaneTesselo.HelpString"_s) {
            help.insert(owner, reader.attributes().value(u"value"_s).toString());
        }
    }
    // The loop also ends when the XML is malformed, so this has to come before the lists are
    // relied on.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // Members beyond these are allowed, but a listed one must match in full, argument types
    // included. "(so)" is a single argument, a structure of a string and an object path.
    for (const QString &expected :
         {u"org.freedesktop.DBus.Properties.Get s s v"_s,
          u"org.freedesktop.DBus.Properties.GetAll s a{sv}"_s,
          u"org.freedesktop.DBus.Properties.Set s s v"_s,
          u"org.freedesktop.DBus.Properties.PropertiesChanged s a{sv} as"_s,
          u"org.freedesktop.DBus.Introspectable.Introspect s"_s,
          u"org.freedesktop.DBus.Peer.Ping"_s, u"org.freedesktop.DBus.Peer.GetMachineId s"_s,
          u"QuorvaneTesselo.Automation.Release"_s,
          u"QuorvaneTesseloEngine.WizardClass.Execute (so)"_s,
          u"QuorvaneTesseloEngine.WizardClass.WizardParse n b"_s})
        QVERIFY2(members.contains(expected), qPrintable(expected));
    // Compared in the order of the XML as well, so moving a write-only property in the class
    // breaks this.
    QCOMPARE(silent, QStringList({u"ID"_s, u"CompileOnly"_s, u"Text"_s, u"LeftDelimiter"_s,
                                  u"RightDelimiter"_s}));
    QCOMPARE(announced.size(), 11);
    QCOMPARE(help.value(ClassName::Engine), u"Quorvane Tesselo Engine"_s);
    // Methods, signals and properties of the engine interface together. A new member changes this
    // count and, through the loop below, needs a help string of one line.
    QCOMPARE(classMembers.size(), 19);
    for (const QString &name : std::as_const(classMembers)) {
        const QString text = help.value(ClassName::Engine + u'.' + name);
        QVERIFY2(!text.isEmpty() && !text.contains(u'\n'), qPrintable(name));
    }
    QVERIFY(!help.value(u"QuorvaneTesselo.Automation.Release"_s).isEmpty());
    // The bus library answers Peer on every connection.
    QString pong;
    // The reply is not looked at: gdbus exits with an error when the call fails, and runTool turns
    // that into false.
    QVERIFY2(
        runTool(u"/usr/bin/gdbus"_s,
                {u"call"_s, u"--session"_s, u"--dest"_s, engine.ref().service, u"--object-path"_s,
                 engine.ref().path.path(), u"--method"_s, u"org.freedesktop.DBus.Peer.Ping"_s},
                pong, error),
        qPrintable(error));
}

// Every step is a gdbus process of its own, so the state between them lives only in the engine
// object that the caller holds. The properties are set first, then Execute is called, then the
// results are read one by one. Returns false with errorText set as soon as one step fails.
bool tst_EngineClients::compileWithGdbus(const ObjectRef &engine, ErrorReport &report,
                                         QString &errorText)
{
    // gdbus types each argument from the introspection data; values are in GVariant text.
    auto call = [&](const QString &method, const QStringList &arguments, QString &out) {
        return runTool(u"/usr/bin/gdbus"_s,
                       QStringList{u"call"_s, u"--session"_s, u"--dest"_s, engine.service,
                                   u"--object-path"_s, engine.path.path(), u"--method"_s, method}
                           + arguments,
                       out, errorText);
    };
    // Builds a variant holding a string, so that < becomes <'<'>. Line ends are written as
    // escapes. Only they are escaped, so a value must not contain a single quote or a backslash.
    auto text = [](const QString &value) {
        return u"<'"_s + QString(value).replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s)
               + u"'>"_s;
    };
    const QString set = u"org.freedesktop.DBus.Properties.Set"_s;
    const QString get = u"org.freedesktop.DBus.Properties.Get"_s;
    QString out;
    // The first entry is spelled out as a pair because the type of the whole list is deduced from
    // it; the entries after it only need braces.
    for (const auto &[name, value] : {std::pair{u"LeftDelimiter"_s, text(u"<"_s)},
                                      {u"RightDelimiter"_s, text(u">"_s)},
                                      {u"Text"_s, text(FaultyText)},
                                      {u"Name"_s, text(u"Faulty"_s)},
                                      {u"UsageNotes"_s, text(QString())},
                                      {u"CompileOnly"_s, u"<true>"_s}}) {
        if (!call(set, {ClassName::Engine, name, value}, out))
            return false;
    }
    // The structure is one argument in GVariant text, and the reference in it is that of the
    // engine object itself.
    if (!call(ClassName::Engine + u".Execute"_s,
              {u"('%1', '%2')"_s.arg(engine.service, engine.path.path())}, out))
        return false;
    QStringList values;
    for (const QString &name :
         {u"Processing"_s, u"ReturnCode"_s, u"Msg"_s, u"ErrorOffset"_s, u"ErrorLength"_s}) {
        // The reply is a tuple around a variant. Two characters go from the front and three from
        // the back: "(<false>,)" has 10, and mid(2, 5) leaves "false".
        if (!call(get, {ClassName::Engine, name}, out))
            return false;
        // "(<'Unmatched Delimiter'>,)"
        values.append(out.mid(2, out.size() - 5));
    }
    // Nothing here polls, so the run has to be over by the time Execute has returned and the first
    // Get is answered.
    if (values.at(0) != u"false"_s) {
        errorText = u"Processing is "_s + values.at(0);
        return false;
    }
    // The message still has its quotes: 21 characters, of which the middle 19 are kept. The
    // numbers print bare, without a type name, so toInt can read them.
    report = {values.at(1) == u"true"_s, values.at(2).mid(1, values.at(2).size() - 2),
              values.at(3).toInt(), values.at(4).toInt()};
    return true;
}

// Does the same steps as compileWithGdbus, but first asks for the introspection data, because
// set-property and call need a signature in front of the values. The --user option selects the
// session bus, where the test's engine is registered.
bool tst_EngineClients::compileWithBusctl(const ObjectRef &engine, ErrorReport &report,
                                          QString &errorText)
{
    auto busctl = [&](const QStringList &arguments, QString &out) {
        return runTool(u"/usr/bin/busctl"_s, QStringList{u"--user"_s} + arguments, out, errorText);
    };
    const QStringList object = {engine.service, engine.path.path(), ClassName::Engine};
    // busctl is told each value's type: it takes the types from its own reading of the
    // introspection data, one line a member: ".Execute  method  (so)  -  -".
    QString out;
    // Without --full, busctl may shorten long columns, and a cut name or signature would not be
    // usable below.
    if (!busctl(QStringList{u"--full"_s, u"introspect"_s} + object, out))
        return false;
    QHash<QString, QString> signatures;
    // Member lines start with a dot; the heading does not and is skipped. ".Execute method (so) -
    // -" is stored as Execute with the signature "(so)", the dot removed so that lookups use the
    // plain name.
    for (const QString &line : out.split(u'\n')) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() >= 3 && columns.at(0).startsWith(u'.'))
            signatures.insert(columns.at(0).mid(1), columns.at(2));
    }
    // An empty result means that the member was not listed. The callers test for that before they
    // start busctl, and errorText is then already set.
    auto signature = [&](const QString &member) {
        if (!signatures.contains(member))
            errorText = u"busctl introspect did not list "_s + member + u": "_s + out;
        return signatures.value(member);
    };
    for (const auto &[name, value] : {std::pair{u"LeftDelimiter"_s, u"<"_s},
                                      {u"RightDelimiter"_s, u">"_s},
                                      {u"Text"_s, FaultyText},
                                      {u"Name"_s, u"Faulty"_s},
                                      {u"UsageNotes"_s, QString()},
                                      {u"CompileOnly"_s, u"true"_s}}) {
        const QString type = signature(name);
        if (type.isEmpty()
            || !busctl(QStringList{u"set-property"_s} + object + QStringList{name, type, value},
                       out))
            return false;
    }
    // Unlike gdbus, busctl takes the fields of a structure as separate arguments, so service and
    // path follow the signature one by one.
    const QString executeSignature = signature(u"Execute"_s);
    if (executeSignature.isEmpty()
        || !busctl(
            QStringList{u"call"_s} + object
                + QStringList{u"Execute"_s, executeSignature, engine.service, engine.path.path()},
            out))
        return false;
    // A single call reads all five, and the values come back in the order of the names. The line
    // numbers used below follow that order.
    if (!busctl(QStringList{u"get-property"_s} + object
                    + QStringList{u"Processing"_s, u"ReturnCode"_s, u"Msg"_s, u"ErrorOffset"_s,
                                  u"ErrorLength"_s},
                out))
        return false;
    // One line each: "b false", "s \"Unmatched Delimiter\"", "i 10".
    const QStringList lines = out.split(u'\n');
    // The count is checked first, since at() must not be given an index beyond the end of the
    // list.
    if (lines.size() != 5 || lines.at(0) != u"b false"_s) {
        errorText = u"busctl read: "_s + out;
        return false;
    }
    // Drops the type letter and the blank, then the next line removes the quotes: s "Unmatched
    // Delimiter" becomes the bare 19 characters.
    const QString msg = lines.at(2).mid(2);
    report = {lines.at(1) == u"b true"_s, msg.mid(1, msg.size() - 2), lines.at(3).mid(2).toInt(),
              lines.at(4).mid(2).toInt()};
    return true;
}

void tst_EngineClients::standardClientsCompileAFaultyWizard_data()
{
    QTest::addColumn<QString>("client");
    QTest::newRow("dbus-python proxies") << u"python"_s;
    QTest::newRow("gdbus call") << u"gdbus"_s;
    QTest::newRow("busctl") << u"busctl"_s;
}

// Three routes fill the same report, so all clients are held to the same four values.
void tst_EngineClients::standardClientsCompileAFaultyWizard()
{
    QFETCH(QString, client);
    ErrorReport report;
    QString error;
    if (client == u"python"_s) {
        QString out;
        QVERIFY2(
            runTool(Python, {clientScript(u"dbus_python_compile.py"_s), FaultyText}, out, error),
            qPrintable(error));
        const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
        // A missing ReturnCode counts as true, and output that is not JSON gives an empty object.
        // Either way the comparison with false below fails instead of passing by accident.
        report = {json.value(u"ReturnCode"_s).toBool(true), json.value(u"Msg"_s).toString(),
                  json.value(u"ErrorOffset"_s).toInt(), json.value(u"ErrorLength"_s).toInt()};
    } else {
        // Each call of these tools is a client of its own: this process holds the object.
        AutomationObject engine;
        // Lives until the end of this block, which covers all the calls of the tool. The report is
        // a plain copy and stays usable after the engine object is gone.
        QVERIFY(holdEngine(engine));
        const bool ok = client == u"gdbus"_s ? compileWithGdbus(engine.ref(), report, error)
                                             : compileWithBusctl(engine.ref(), report, error);
        QVERIFY2(ok, qPrintable(error));
    }
    QCOMPARE(report.returnCode, false);
    QCOMPARE(report.msg, FaultyMsg);
    QCOMPARE(report.offset, FaultyOffset);
    QCOMPARE(report.length, FaultyLength);
}

void tst_EngineClients::monitorSeesTheRunEnd()
{
    BusEngineRun run;
    QString error;
    QVERIFY2(run.create(error), qPrintable(error));
    QProcess monitor;
    monitor.start(u"/usr/bin/gdbus"_s,
                  {u"monitor"_s, u"--session"_s, u"--dest"_s, run.object().ref().service});
    QVERIFY(monitor.waitForReadyRead(30000)); // "Monitoring signals from all objects ..."
    // The monitor asks the bus for the signals after it says so: change a property until the
    // monitor shows the change, so that it sees all of the run.
    QString seen;
    // The number makes each mark a new value, so every attempt is a real change to announce. With
    // up to 200 ms of waiting each, 100 attempts give the monitor about 20 seconds.
    for (int attempt = 1;; ++attempt) {
        QVERIFY2(attempt <= 100, "the monitor never showed a property change");
        const QString mark = u"monitored %1"_s.arg(attempt);
        QVERIFY2(run.object().set(u"UsageNotes"_s, mark, error), qPrintable(error));
        monitor.waitForReadyRead(200);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        if (seen.contains(mark))
            break;
    }
    // The latest mark has been seen and signals from one sender arrive in order, so no earlier
    // announcement can turn up in the text collected from here on.
    seen.clear();
    BusEngineRun::Wizard wizard;
    wizard.text = FaultyText;
    wizard.compileOnly = true;
    QVERIFY2(run.setWizard(wizard, error) && run.execute(error) && run.waitForEnd(30000, error),
             qPrintable(error));
    const QString end = u"'Processing': <false>"_s;
    // The condition is evaluated again and again, and each time it appends what the monitor has
    // written since. The monitor is a separate process and may show the end later than waitForEnd
    // returns.
    QTRY_VERIFY_WITH_TIMEOUT(
        (seen += QString::fromUtf8(monitor.readAllStandardOutput())).contains(end), 10000);
    monitor.kill();
    monitor.waitForFinished();
    // The run's start and its end, each announced once, the end with the final outcome.
    QStringList announcements;
    // The monitor prints each signal on one line, so a line can be taken for one announcement.
    // Setting up the wizard may add others, which the filters on Processing leave out.
    for (const QString &line : seen.split(u'\n')) {
        if (line.contains(u"org.freedesktop.DBus.Properties.PropertiesChanged"_s))
            announcements.append(line);
    }
    QStringList starts = announcements.filter(u"'Processing': <true>"_s);
    QStringList ends = announcements.filter(end);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(ends.size(), 1);
    QVERIFY(announcements.indexOf(starts.first()) < announcements.indexOf(ends.first()));
    // The outcome has to be in the same signal that says the run is over. A client that reacts to
    // Processing turning false would otherwise still hold old values at that moment.
    for (const QString &expected : {u"'ReturnCode': <false>"_s, u"'Msg': <'Unmatched Delimiter'>"_s,
                                    u"'ErrorOffset': <10>"_s, u"'ErrorLength': <5>"_s})
        QVERIFY2(ends.first().contains(expected), qPrintable(ends.first()));
}

// The script does the whole run and prints one JSON object: the values before the run, those
// cached afterwards, and whether it saw the end.
void tst_EngineClients::cachingProxyReadsTheFinalValues()
{
    QString out;
    QString error;
    QVERIFY2(runTool(Python, {clientScript(u"gio_proxy_compile.py"_s), FaultyText}, out, error),
             qPrintable(error));
    const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
    QVERIFY2(json.value(u"ended"_s).toBool(), qPrintable(out));
    const QJsonObject before = json.value(u"before"_s).toObject();
    // The default for a missing key is false here, so the script must really have read true before
    // the run. This shows that the false checked below came from the run.
    QCOMPARE(before.value(u"ReturnCode"_s).toBool(), true);
    QCOMPARE(before.value(u"Msg"_s).toString(), QString());
    const QJsonObject cached = json.value(u"cached"_s).toObject();
    // The default is true for these two, the opposite of what is expected, so a property absent
    // from the cache fails the check.
    QCOMPARE(cached.value(u"Processing"_s).toBool(true), false);
    QCOMPARE(cached.value(u"ReturnCode"_s).toBool(true), false);
    QCOMPARE(cached.value(u"Msg"_s).toString(), FaultyMsg);
    QCOMPARE(cached.value(u"ErrorOffset"_s).toInt(), FaultyOffset);
    QCOMPARE(cached.value(u"ErrorLength"_s).toInt(), FaultyLength);
}

QTEST_GUILESS_MAIN(tst_EngineClients)

#include "tst_engineclients.moc"

// The automation layer over a bus of the test's own: a server on the session bus connection
// and a client on a second connection, so that every call goes through the bus daemon.

#include "support/privatebus.h"

#include "automation/automationclass.h"
#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/propertywatch.h"
#include "automation/serverstart.h"
#include "automation/waitedcall.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The one name serves three ends: it is the bus name that CreateObject is sent to, the interface
// of the counter's members, and the argument that GetAll is asked with.
const QString CounterClass = u"QuorvaneTesseloTest.CounterClass"_s;

// The object behind the automation class. Clients reach it through the members that
// makeCounterClass() describes, while the tests, living in the same process, read and write its
// fields directly to compare both sides.
class Counter : public QObject
{
    Q_OBJECT
public:
    // Label is derived from this, so one change here alters two properties. A new counter starts
    // at 0, which the "nothing to write" row counts on.
    qint32 value = 0;
    // Cannot be read over the bus, so tests look at the field itself to see that a write arrived.
    QString secret;
    ObjectRef held;

Q_SIGNALS:
    // Nothing in this class emits it, not even the Value setter or Add: a test that changes the
    // value directly has to emit it as well.
    void bumped(); // the counter changed its value by itself
};

// The counter's interface; `announced` names the signal after which the counter's own
// changes are announced.
AutomationClass makeCounterClass(const QString &name, bool announced)
{
    AutomationClass c(name, u"A counter"_s);
    using Call = AutomationCall;
    // The builder writes into c, so everything has to be described before c is returned. The order
    // of the properties matters too: the introspection test expects Value, Label, Secret.
    AutomationClassBuilder<Counter> builder(c);
    builder
        .readWrite<qint32>(
            u"Value"_s, u"The count."_s, [](Counter &o) { return o.value; },
            [](Counter &o, const qint32 &v, Call &call) {
                // A setter refuses by failing the call and returning before the assignment, so the
                // old count stands: after a write of 2, a write of -1 leaves 2.
                if (v < 0)
                    return call.fail(u"Negative counts are not allowed."_s);
                o.value = v;
            })
        .readOnly<QString>(u"Label"_s, {},
                           [](Counter &o) { return u"#"_s + QString::number(o.value); })
        .writeOnly<QString>(u"Secret"_s, {},
                            [](Counter &o, const QString &v, Call &) { o.secret = v; })
        .method<qint32, qint32, qint16>(
            u"Add"_s, {}, {u"A"_s, u"B"_s},
            [](Counter &o, Call &, qint32 a, qint16 b) { return o.value += a + b; })
        .method<ObjectRef, ObjectRef>(
            u"Keep"_s, {}, {u"Ref"_s},
            [](Counter &o, Call &, ObjectRef ref) { return std::exchange(o.held, ref); });
    // This decides what introspection is expected to promise: with the signal, Value and Label are
    // marked as announcing their changes; without it they are not, since a change made by the
    // object itself would go unnoticed.
    if (announced)
        builder.announcesChangesAfter(&Counter::bumped);
    return c;
}

const AutomationClass &counterClass()
{
    // Built at the first call and kept until the program ends, so every caller gets a reference to
    // the same description, whether it serves the class or exports an object under it.
    static const AutomationClass cls = makeCounterClass(CounterClass, true);
    return cls;
}

// The same counter without its signal: what it changes by itself goes unannounced.
const AutomationClass &quietCounterClass()
{
    static const AutomationClass cls
        = makeCounterClass(u"QuorvaneTesseloTest.QuietCounterClass"_s, false);
    return cls;
}

} // namespace

// The tests act as a client through client() and AutomationObject, then check the server's side
// through m_server and m_made. One private bus lasts for the whole run, while the server, the
// client connection and the list of counters are renewed around each test function and each data
// row. Both ends share one thread, so what the server does without being waited for shows only
// once the event loop runs; hence the QTRY macros.
class tst_Automation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startArguments_data();
    void startArguments();
    void activationFile();
    void membersOverTheBus();
    void setAllTakesTheWritesInOrder_data();
    void setAllTakesTheWritesInOrder();
    void setAllOnNothing();
    void objectReferencesTravel();
    void releaseDropsOnlyTheCallersHold();
    void leavingTheBusDropsHolds();
    void holderGoneBeforeTheAnswerDropsItsHold();
    void busyObjectOutlivesItsHolds();
    void exportedObjectsStay();
    void lifetimeEndsAfterGivingUpTheName();
    void changesAreAnnounced();
    void emitsChangedSignalIsTruthful_data();
    void emitsChangedSignalIsTruthful();
    void factoryAndReleaseTakeNoArguments();

private:
    // Looks up the connection that init() opened under this name; it opens none itself. After
    // disconnectFromBus() the name leads to no open connection until the next init().
    QDBusConnection client() const { return QDBusConnection(u"client"_s); }

    // Declared first and so destroyed last, after the server that talks over it.
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<AutomationServer> m_server;
    // Each counter the factory made, in order. An entry turns null when its counter is deleted but
    // stays in the list, so value(0) is still the first one made and a null there shows that the
    // server let it go.
    QList<QPointer<Counter>> m_made;
};

void tst_Automation::initTestCase()
{
    // Has to be up before the first use of QDBusConnection::sessionBus(), because Qt opens that
    // connection once and then shares it for the rest of the process.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    registerAutomationTypes();
}

void tst_Automation::init()
{
    // Opened anew for every test, since cleanup() closes it and one test closes it midway.
    QVERIFY(QDBusConnection::connectToBus(m_bus->address(), u"client"_s).isConnected());
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    // The factory runs once for each object a client creates. The counter has no parent and no
    // test deletes it: it is the server that ends it once nothing holds it.
    QVERIFY2(m_server->serveClass(
                 counterClass(),
                 [this]() -> QObject * {
                     auto *counter = new Counter;
                     m_made.append(counter);
                     return counter;
                 },
                 error),
             qPrintable(error));
}

void tst_Automation::cleanup()
{
    // The server goes first, as its factory appends to m_made. Clearing the list at the end lets
    // value(0) mean the next test's own first counter.
    m_server.reset();
    QDBusConnection::disconnectFromBus(u"client"_s);
    m_made.clear();
}

void tst_Automation::startArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("start");
    // What remains of the arguments: a recognised switch is taken out, anything else is left for
    // the program.
    QTest::addColumn<QStringList>("left");
    QTest::newRow("by activation") << QStringList{u"p"_s, u"-Embedding"_s}
                                   << int(ServerStart::Embedding) << QStringList{u"p"_s};
    QTest::newRow("registration, any case") << QStringList{u"p"_s, u"/regserver"_s}
                                            << int(ServerStart::Register) << QStringList{u"p"_s};
    // A path with backslashes is not mistaken for a switch, so it stays in the list and the start
    // is a stand-alone one.
    QTest::newRow("a catalog path")
        << QStringList{u"p"_s, u"CATALOG\\Forms\\About"_s} << int(ServerStart::StandAlone)
        << QStringList{u"p"_s, u"CATALOG\\Forms\\About"_s};
    QTest::newRow("nothing") << QStringList{u"p"_s} << int(ServerStart::StandAlone)
                             << QStringList{u"p"_s};
}

void tst_Automation::startArguments()
{
    QFETCH(QStringList, arguments);
    // The call shortens the list in place, so the arguments can be compared with "left" only after
    // it.
    QTEST(int(serverStartFromArguments(arguments)), "start");
    QTEST(arguments, "left");
}

void tst_Automation::activationFile()
{
    QString error;
    QVERIFY2(registerServer(CounterClass, u"/opt/odd 'name'/prog"_s, error), qPrintable(error));
    QFile file(activationFilePath(CounterClass));
    QVERIFY(file.fileName().startsWith(m_bus->dataHome() + u"/dbus-1/services/"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The program's path holds a blank and single quotes on purpose. The whole path is put in
    // single quotes, and each quote inside closes them, adds an escaped quote and opens them
    // again, so 'name' becomes '\''name'\''. The switch at the end is the one that the "by
    // activation" row recognises.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             u"[D-BUS Service]\nName=QuorvaneTesseloTest.CounterClass\n"
             "Exec='/opt/odd '\\''name'\\''/prog' -Embedding\n"_s);
}

void tst_Automation::membersOverTheBus()
{
    AutomationObject counter;
    QString error;
    QVERIFY2(AutomationObject::create(CounterClass, counter, error, client()), qPrintable(error));
    // The reference carries the unique name of the server's connection, not the class name that
    // the object was created through.
    QCOMPARE(counter.ref().service, QDBusConnection::sessionBus().baseService());
    QVERIFY(counter.set(u"Value"_s, qint32(5), error));
    QVariant result;
    // The 16-bit argument is wrapped with fromValue() because a plain qint16 would be promoted and
    // stored as an int. The sum is 5 + 2 + 3 = 10.
    QVERIFY2(counter.call(u"Add"_s, {qint32(2), QVariant::fromValue(qint16(3))}, &result, error),
             qPrintable(error));
    QCOMPARE(result.toInt(), 10);
    QString label;
    QVERIFY(counter.get(u"Label"_s, label, error));
    QCOMPARE(label, u"#10"_s);
    QVERIFY(counter.set(u"Secret"_s, u"s"_s, error));
    QCOMPARE(m_made.value(0)->secret, u"s"_s);
    // A failing set, and the wrong calls, answer with an error and change nothing.
    QVERIFY(!counter.set(u"Value"_s, qint32(-1), error));
    QCOMPARE(error, u"Negative counts are not allowed."_s);
    // Both arguments are 32-bit here, signature "ii", where Add takes "in": a 32-bit and a 16-bit
    // integer. The types must match exactly; the value is not narrowed to fit.
    QVERIFY(!counter.call(u"Add"_s, {qint32(2), qint32(3)}, &result, error));
    QVERIFY(error.contains(u"expected 'in'"_s));
    QVERIFY(!counter.get(u"Secret"_s, label, error));
    QVERIFY(!counter.set(u"Label"_s, u"x"_s, error));
    QCOMPARE(m_made.value(0)->value, 10);
    // An event goes without waiting for an answer.
    counter.post(u"Add"_s, {qint32(1), QVariant::fromValue(qint16(1))});
    // The count goes from 10 to 10 + 1 + 1 = 12, but only once the server has handled the message,
    // so the comparison is repeated while the event loop runs.
    QTRY_COMPARE(m_made.value(0)->value, 12);

    QDBusMessage getAll
        = QDBusMessage::createMethodCall(counter.ref().service, counter.ref().path.path(),
                                         u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
    getAll << CounterClass;
    const QDBusMessage all = waitedCall(client(), getAll);
    QVERIFY2(all.type() == QDBusMessage::ReplyMessage, qPrintable(all.errorMessage()));
    // The map arrives still packed as a D-Bus argument, and qdbus_cast unpacks it. Its keys come
    // out sorted, hence Label before Value, and Secret is missing because it cannot be read.
    const QVariantMap values = qdbus_cast<QVariantMap>(all.arguments().value(0));
    QCOMPARE(values.keys(), (QStringList{u"Label"_s, u"Value"_s}));
}

void tst_Automation::setAllTakesTheWritesInOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("error"); // empty: every write taken
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("secret");

    QTest::newRow("every write taken")
        << QStringList{u"Value"_s, u"Secret"_s} << QVariantList{qint32(3), u"s"_s} << QString()
        << qint32(3) << u"s"_s;
    QTest::newRow("a later write of the same property wins")
        << QStringList{u"Value"_s, u"Value"_s, u"Value"_s}
        << QVariantList{qint32(1), qint32(7), qint32(4)} << QString() << qint32(4) << QString();
    // The 2 is taken, the -1 is refused and its error kept, the read-only Label is refused as well
    // without replacing that error, and Secret is still written. A refusal therefore neither stops
    // the later writes nor undoes the earlier ones.
    QTest::newRow("the first refusal is the one reported")
        << QStringList{u"Value"_s, u"Value"_s, u"Label"_s, u"Secret"_s}
        << QVariantList{qint32(2), qint32(-1), u"x"_s, u"s"_s}
        << u"Negative counts are not allowed."_s << qint32(2) << u"s"_s;
    QTest::newRow("nothing to write")
        << QStringList() << QVariantList() << QString() << qint32(0) << QString();
}

void tst_Automation::setAllTakesTheWritesInOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QVariantList, values);
    QFETCH(QString, error);
    AutomationObject counter;
    QString errorText;
    QVERIFY2(AutomationObject::create(CounterClass, counter, errorText, client()),
             qPrintable(errorText));
    // A list of pairs rather than a map, because a map would lose the order and merge the repeated
    // names that the rows are about.
    QList<std::pair<QString, QVariant>> writes;
    for (qsizetype i = 0; i < names.size(); ++i)
        writes.append({names.at(i), values.at(i)});
    // True only if every write was taken; one refusal is enough for false, even though the other
    // writes stand.
    QCOMPARE(counter.setAll(writes, errorText), error.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(errorText, error);
    // A read after the writes sees all of them that were taken.
    qint32 value = -1;
    QVERIFY2(counter.get(u"Value"_s, value, errorText), qPrintable(errorText));
    QTEST(value, "value");
    QTEST(m_made.value(0)->secret, "secret");
}

void tst_Automation::setAllOnNothing()
{
    AutomationObject nothing;
    QString error;
    // A default-constructed object refers to nothing, so the call must fail with its own error
    // text.
    QVERIFY(!nothing.setAll({{u"Value"_s, qint32(1)}}, error));
    QCOMPARE(error, u"Object variable not set."_s);
}

void tst_Automation::objectReferencesTravel()
{
    AutomationObject counter;
    QString error;
    QVERIFY(AutomationObject::create(CounterClass, counter, error, client()));
    QVariant previous;
    // The counter is handed a reference to itself. Keep swaps it in and returns what was held
    // before, which is nothing the first time and the counter's own reference on the next call.
    QVERIFY2(counter.call(u"Keep"_s, {QVariant::fromValue(counter.ref())}, &previous, error),
             qPrintable(error));
    QVERIFY(fromAutomationValue<ObjectRef>(previous).isNothing());
    QCOMPARE(m_made.value(0)->held, counter.ref());
    // Back in the server's process, the reference resolves to the very object it was made for, not
    // to a copy or a stand-alone proxy.
    QCOMPARE(m_server->localObject(m_made.value(0)->held), m_made.value(0).data());
    QVERIFY(counter.call(u"Keep"_s, {QVariant::fromValue(ObjectRef())}, &previous, error));
    QCOMPARE(fromAutomationValue<ObjectRef>(previous), counter.ref());
    QVERIFY(m_made.value(0)->held.isNothing());
    QVERIFY(!m_server->localObject(ObjectRef()));
}

void tst_Automation::releaseDropsOnlyTheCallersHold()
{
    AutomationObject counter;
    QString error;
    QVERIFY(AutomationObject::create(CounterClass, counter, error, client()));
    // Set up before any release, so that the signal cannot be missed.
    QSignalSpy idle(m_server.get(), &AutomationServer::idle);
    // Someone else's Release leaves the hold.
    QVERIFY2(AutomationObject::attach(counter.ref(), Automation::Interface,
                                      QDBusConnection::sessionBus())
                 .call(u"Release"_s, {}, nullptr, error),
             qPrintable(error));
    // That Release came from the server's own connection, whose bus name differs from the
    // client's. Holds are counted per caller, so the client's remains and the object lives.
    QCOMPARE(m_server->createdObjectCount(), 1);
    counter.release();
    QTRY_COMPARE(idle.size(), 1);
    QTRY_VERIFY(!m_made.value(0));
}

void tst_Automation::leavingTheBusDropsHolds()
{
    // Two objects made without client objects, which would keep the connection open.
    for (int i = 0; i < 2; ++i) {
        const QDBusMessage made = waitedCall(
            client(), QDBusMessage::createMethodCall(CounterClass, Automation::FactoryPath,
                                                     Automation::Interface, u"CreateObject"_s));
        QCOMPARE(made.type(), QDBusMessage::ReplyMessage);
    }
    QCOMPARE(m_server->createdObjectCount(), 2);
    // No Release is sent; the server has to drop both holds because the client's name disappears
    // from the bus.
    QDBusConnection::disconnectFromBus(u"client"_s);
    QTRY_COMPARE(m_server->createdObjectCount(), 0);
    QTRY_VERIFY(!m_made.value(0) && !m_made.value(1));
}

void tst_Automation::holderGoneBeforeTheAnswerDropsItsHold()
{
    // dbus-send sends CreateObject and leaves the bus without waiting for the answer: its
    // hold is counted after it has gone, or just before.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child process at the test's bus instead of the user's session.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus->address());
    for (int i = 0; i < 3; ++i) {
        QProcess send;
        send.setProcessEnvironment(environment);
        send.start(u"dbus-send"_s,
                   {u"--session"_s, u"--type=method_call"_s, u"--dest="_s + CounterClass,
                    Automation::FactoryPath, Automation::Interface + u".CreateObject"_s});
        QVERIFY2(send.waitForFinished(10000), qPrintable(send.errorString()));
        QCOMPARE(send.exitCode(), 0);
    }
    // Wait for the three counters to be made first: the count of created objects is also 0 before
    // any request has been handled, so checking it alone could pass too early.
    QTRY_COMPARE(m_made.size(), 3);
    QTRY_COMPARE(m_server->createdObjectCount(), 0);
    QTRY_VERIFY(!m_made.value(0) && !m_made.value(1) && !m_made.value(2));
}

void tst_Automation::busyObjectOutlivesItsHolds()
{
    AutomationObject counter;
    QString error;
    QVERIFY(AutomationObject::create(CounterClass, counter, error, client()));
    m_server->setBusy(m_made.value(0), true);
    counter.release();
    // Runs the event loop long enough for the release to arrive, so that finding the counter alive
    // afterwards means that being busy kept it.
    QTest::qWait(200);
    QVERIFY(m_made.value(0));
    // No hold is left by now, so ending the busy state is what lets the counter go.
    m_server->setBusy(m_made.value(0), false);
    QTRY_VERIFY(!m_made.value(0));
}

void tst_Automation::exportedObjectsStay()
{
    // Lives on the stack and belongs to the test, so the server must not delete it, whatever
    // clients release.
    Counter own;
    const ObjectRef ref = m_server->exportObject(&own, counterClass());
    QCOMPARE(m_server->exportObject(&own, counterClass()), ref);
    AutomationObject other = AutomationObject::attach(ref, CounterClass, client());
    QString error;
    QVERIFY(other.set(u"Value"_s, qint32(7), error));
    QCOMPARE(own.value, 7);
    QVERIFY2(AutomationObject::attach(ref, Automation::Interface, client())
                 .call(u"Release"_s, {}, nullptr, error),
             qPrintable(error));
    // Release was answered without an error, yet the object is still exported under the same
    // reference. Exported objects do not count as created ones either.
    QCOMPARE(m_server->reference(&own), ref);
    QCOMPARE(m_server->createdObjectCount(), 0);
    // An object that is gone answers with an error.
    AutomationObject gone = AutomationObject::attach(
        {ref.service, QDBusObjectPath(u"/CounterClass/999"_s)}, CounterClass, client());
    QVERIFY(!gone.get(u"Value"_s, own.value, error));
    QVERIFY(error.contains(u"No automation object"_s));
}

void tst_Automation::lifetimeEndsAfterGivingUpTheName()
{
    bool windowShown = false;
    ServerLifetime lifetime(*m_server, true, [&] { return windowShown; });
    QSignalSpy ended(&lifetime, &ServerLifetime::ended);
    AutomationObject counter;
    QString error;
    QVERIFY(AutomationObject::create(CounterClass, counter, error, client()));
    // Raised before the release, so that by the time the last client lets go the window already
    // keeps the server.
    windowShown = true;
    counter.release();
    QTest::qWait(1500);
    QVERIFY(ended.isEmpty());
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(CounterClass));
    // Nothing tells the lifetime that the flag changed; it has to ask the function again by
    // itself, which is why the end is given up to five seconds.
    windowShown = false;
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    // Checked at once, without waiting: the name must already be free when ended() is emitted.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(CounterClass));
}

void tst_Automation::changesAreAnnounced()
{
    AutomationObject counter;
    QString error;
    QVERIFY(AutomationObject::create(CounterClass, counter, error, client()));
    PropertyWatch watch(counter.ref().service, counter.ref().path.path(), CounterClass, client());
    QVERIFY(watch.isValid());
    QSignalSpy announced(&watch, &PropertyWatch::changed);
    // Takes the oldest announcement not yet looked at and returns its map of changed values. If
    // none comes within five seconds the map is empty, and the comparison at the caller fails.
    auto next = [&]() -> QVariantMap {
        // The announcement may have arrived during the call before, in which case waiting would
        // wait for another one, so the list is checked first.
        if (announced.isEmpty() && !announced.wait(5000))
            return {};
        return announced.takeFirst().at(1).toMap();
    };
    // A client's set: the property and the one derived from it, in one announcement.
    QVERIFY(counter.set(u"Value"_s, qint32(5), error));
    QCOMPARE(next(), (QVariantMap{{u"Label"_s, u"#5"_s}, {u"Value"_s, 5}}));
    // A write-only property, a failed set and a read announce nothing: the next announcement
    // is the next change.
    QVERIFY(counter.set(u"Secret"_s, u"s"_s, error));
    QVERIFY(!counter.set(u"Value"_s, qint32(-1), error));
    QString label;
    QVERIFY(counter.get(u"Label"_s, label, error));
    QVariant result;
    QVERIFY(counter.call(u"Add"_s, {qint32(1), QVariant::fromValue(qint16(1))}, &result, error));
    QCOMPARE(next(), (QVariantMap{{u"Label"_s, u"#7"_s}, {u"Value"_s, 7}}));
    // The object's own change, announced after its signal; a signal without a change is not.
    Q_EMIT m_made.value(0)->bumped();
    // The first bumped() finds the count still at 7 and must announce nothing; only the second
    // one, after this assignment, has a change to tell.
    m_made.value(0)->value = 9;
    Q_EMIT m_made.value(0)->bumped();
    QCOMPARE(next(), (QVariantMap{{u"Label"_s, u"#9"_s}, {u"Value"_s, 9}}));
    QVERIFY(announced.isEmpty());
    // One each for 5, 7 and 9. An announcement for the secret, the refused -1, the read or the
    // idle signal would raise the number.
    QCOMPARE(watch.announcements(), 3);
    QCOMPARE(watch.value(counter.ref().path.path(), u"Value"_s).toInt(), 9);
}

void tst_Automation::emitsChangedSignalIsTruthful_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QStringList>("annotations"); // property=value, in member order
    QTest::newRow("a class that announces its own changes")
        << false << QStringList{u"Value=true"_s, u"Label=true"_s, u"Secret=false"_s};
    QTest::newRow("a class that does not")
        << true << QStringList{u"Value=false"_s, u"Label=false"_s, u"Secret=false"_s};
}

void tst_Automation::emitsChangedSignalIsTruthful()
{
    QFETCH(bool, quiet);
    const AutomationClass &cls = quiet ? quietCounterClass() : counterClass();
    Counter own;
    const ObjectRef ref = m_server->exportObject(&own, cls);
    const QDBusMessage reply = waitedCall(
        client(),
        QDBusMessage::createMethodCall(ref.service, ref.path.path(),
                                       u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s));
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QStringList annotations;
    QString property;
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.attributes().value(u"name"_s).toString();
        // A property's start tag comes before the annotations nested in it, so the name is
        // remembered here and joined to the annotation's value when that is reached, giving
        // "Value=true".
        if (xml.name() == u"property"_s)
            property = name;
        else if (xml.name() == u"annotation"_s
                 && name == u"org.freedesktop.DBus.Property.EmitsChangedSignal"_s)
            annotations.append(property + u'=' + xml.attributes().value(u"value"_s).toString());
    }
    // The loop also ends on malformed XML, so this tells a complete read from one that broke off.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QTEST(annotations, "annotations");
}

void tst_Automation::factoryAndReleaseTakeNoArguments()
{
    QDBusMessage create = QDBusMessage::createMethodCall(CounterClass, Automation::FactoryPath,
                                                         Automation::Interface, u"CreateObject"_s);
    create << u"extra"_s;
    QDBusMessage reply = waitedCall(client(), create);
    QCOMPARE(reply.errorName(), AutomationError::InvalidArgs);
    // The refusal comes before the factory is run, so no counter is left without an owner.
    QCOMPARE(m_server->createdObjectCount(), 0);

    AutomationObject counter;
    QString error;
    QVERIFY(AutomationObject::create(CounterClass, counter, error, client()));
    QDBusMessage release = QDBusMessage::createMethodCall(
        counter.ref().service, counter.ref().path.path(), Automation::Interface, u"Release"_s);
    release << u"x"_s;
    reply = waitedCall(client(), release);
    QCOMPARE(reply.errorName(), AutomationError::InvalidArgs);
    // The refused Release must not count: the client still has its one hold.
    QCOMPARE(m_server->holdCount(m_made.value(0)), 1);
}

// The tests need an event loop but no windows, so the program runs with a QCoreApplication and no
// display. The moc output is included after it because the Q_OBJECT classes are defined in this
// source file, not in a header.
QTEST_GUILESS_MAIN(tst_Automation)
#include "tst_automation.moc"

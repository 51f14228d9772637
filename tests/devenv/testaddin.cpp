// An add-in of the tests' own, loaded by the development environment over the bus like any
// add-in: ConnectAddIn puts the submenu "&Test Add-In" with the command "&Insert Greeting"
// into the Add-Ins menu; choosing the command inserts a greeting into the selected component
// through the environment object; DisconnectAddIn takes the entries away again. What it does
// is written, a line each, to the log file; the environment object it was handed to the log
// file's name with ".ref" added, as its bus name and path.
//
//   devenvtestaddin --class=NAME --log=FILE [--mode=MODE] -Embedding
//
// MODE: "menus" (the default); "hang-create", which holds its name but never answers
// CreateObject; "hang-click", which never returns from AfterClick;
// "hang-connect", which never returns from ConnectAddIn once it has added its submenu;
// "stall-connect", which stops there as well, answering nothing, until the file named as the
// log file with ".go" added is made, then goes on; "stall-first", which does so before its
// first call;
// "meet-disconnect", which logs "disconnect asked" and then waits (ten seconds at most) until
// another add-in of the same log has been asked too, before it disconnects.

#include "automation/automationclass.h"
#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "automation/program/serverprogram.h"
#include "core/textfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

struct Options
{
    QString className;
    QString log;
    QString mode = u"menus"_s;
};

QStringList g_arguments;

Options options()
{
    Options o;
    for (const QString &argument : std::as_const(g_arguments)) {
        if (argument.startsWith(u"--class="_s))
            o.className = argument.mid(8);
        else if (argument.startsWith(u"--log="_s))
            o.log = argument.mid(6);
        else if (argument.startsWith(u"--mode="_s))
            o.mode = argument.mid(7);
    }
    return o;
}

void log(const QString &line)
{
    QString error;
    writeTextFile(options().log, line + u'\n', true, error);
}

[[noreturn]] void hang()
{
    for (;;)
        QThread::sleep(1);
}

// Answers nothing until the test lets it go on.
void stall()
{
    while (!QFile::exists(options().log + u".go"_s))
        QThread::msleep(50);
    log(u"going on"_s);
}

class AddIn;

// The handler connected to the command.
class Handler : public QObject
{
public:
    explicit Handler(AddIn &addIn, QObject *parent)
        : QObject(parent)
        , addIn(addIn)
    {}
    AddIn &addIn;
};

class AddIn : public QObject
{
public:
    QDBusConnection bus = QDBusConnection::sessionBus();
    ObjectRef environment;
    ObjectRef menuItems; // of the Add-Ins menu
    ObjectRef submenu;
    ObjectRef submenuItems;
    ObjectRef command;
    qint32 connection = 0;
    ObjectRef handler;

    AutomationObject at(const ObjectRef &ref, const QString &interface) const
    {
        return AutomationObject::attach(ref, interface, bus);
    }

    bool connectAddIn(const ObjectRef &env, AutomationServer &server, QString &error)
    {
        environment = env;
        if (options().mode == u"stall-first"_s)
            stall();
        ObjectRef addInMenu;
        QVariant result;
        if (!at(env, DevEnv::Application).get(u"AddInMenu"_s, addInMenu, error)
            || !at(addInMenu, DevEnv::SubMenu).get(u"MenuItems"_s, menuItems, error)
            || !at(menuItems, DevEnv::MenuItems)
                    .call(u"AddMenu"_s, {u"&Test Add-In"_s}, &result, error))
            return false;
        submenu = fromAutomationValue<ObjectRef>(result);
        if (options().mode == u"hang-connect"_s)
            hang();
        if (options().mode == u"stall-connect"_s)
            stall();
        if (!at(submenu, DevEnv::SubMenu).get(u"MenuItems"_s, submenuItems, error)
            || !at(submenuItems, DevEnv::MenuItems)
                    .call(u"Add"_s, {u"&Insert Greeting"_s}, &result, error))
            return false;
        command = fromAutomationValue<ObjectRef>(result);
        handler = server.exportObject(new Handler(*this, this), handlerClass());
        if (!at(command, DevEnv::MenuLine)
                 .call(u"ConnectEvents"_s, {QVariant::fromValue(handler)}, &result, error))
            return false;
        connection = result.toInt();
        QString project;
        DevEnvironmentProxy(env, bus).activeProjectFileName(project, error);
        // Where a test finds the environment object it was handed; written before the log
        // line that a test waits for, so the test never reads it half-made.
        writeTextFile(options().log + u".ref"_s, env.service + u' ' + env.path.path(), false,
                      error);
        log(u"connected "_s + project);
        return true;
    }

    void disconnectAddIn()
    {
        if (options().mode == u"meet-disconnect"_s)
            meetTheOtherDisconnect();
        QString error;
        at(command, DevEnv::MenuLine).call(u"DisconnectEvents"_s, {connection}, nullptr, error);
        at(submenuItems, DevEnv::MenuItems)
            .call(u"Remove"_s, {QVariant::fromValue(command)}, nullptr, error);
        at(menuItems, DevEnv::MenuItems)
            .call(u"Remove"_s, {QVariant::fromValue(submenu)}, nullptr, error);
        log(error.isEmpty() ? u"disconnected"_s : u"disconnect failed: "_s + error);
    }

    static void meetTheOtherDisconnect()
    {
        const QString asked = u"disconnect asked"_s;
        log(asked);
        for (int i = 0; i < 200; ++i) {
            QFile file(options().log);
            if (file.open(QIODevice::ReadOnly)
                && QString::fromUtf8(file.readAll()).count(asked) >= 2)
                return;
            QThread::msleep(50);
        }
    }

    void afterClick()
    {
        log(u"AfterClick"_s);
        if (options().mode == u"hang-click"_s)
            hang();
        const QString path = QFileInfo(options().log).absolutePath() + u"/greeting.txt"_s;
        QString error;
        QString name;
        writeTextFile(path, u"' Greeting from the test add-in\r\n"_s, false, error);
        if (DevEnvironmentProxy(environment, bus).insertFile(path, name, error))
            log(u"inserted into "_s + name);
        else
            log(u"insert failed: "_s + error);
    }

    static const AutomationClass &handlerClass()
    {
        static AutomationClass cls(u"KvrnTestAddIn.MenuEvent"_s, QString());
        static const bool built = [] {
            AutomationClassBuilder<Handler>(cls).method<void>(
                u"AfterClick"_s, {}, {},
                [](Handler &h, AutomationCall &) { h.addIn.afterClick(); });
            return true;
        }();
        Q_UNUSED(built);
        return cls;
    }
};

const AutomationClass &addInClass()
{
    static AutomationClass cls(options().className, u"An add-in of the tests."_s);
    static const bool built = [] {
        AutomationClassBuilder<AddIn>(cls)
            .method<void, ObjectRef>(u"ConnectAddIn"_s, {}, {u"VBDriverInstance"_s},
                                     [](AddIn &addIn, AutomationCall &call, ObjectRef env) {
                                         QString error;
                                         if (!addIn.connectAddIn(env, call.server, error)) {
                                             log(u"connect failed: "_s + error);
                                             call.fail(error);
                                         }
                                     })
            .method<void, qint16>(
                u"DisconnectAddIn"_s, {}, {u"Mode"_s},
                [](AddIn &addIn, AutomationCall &, qint16) { addIn.disconnectAddIn(); });
        return true;
    }();
    Q_UNUSED(built);
    return cls;
}

} // namespace

int main(int argc, char **argv)
{
    // The class name is needed before the server starts.
    for (int i = 0; i < argc; ++i)
        g_arguments.append(QString::fromLocal8Bit(argv[i]));
    const AutomationClass &cls = addInClass();
    return runServerProgram(argc, argv,
                            {cls,
                             [](AutomationServer &) {
                                 if (options().mode == u"hang-create"_s)
                                     hang();
                                 return new AddIn;
                             },
                             [](const QStringList &) {
                                 return 2;
                             }});
}

#include "serverprogram.h"

#include "automation/automationserver.h"
#include "automation/busreload.h"
#include "automation/programbus.h"
#include "automation/serverstart.h"
#include "core/appinit.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/appicon.h"
#include "core/ui/fontpreload.h"
#include "core/ui/frmmessage.h"
#include "core/ui/textboxes.h"
#include "core/ui/windowclosing.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How long a program that was told to end may take to leave its event loops.
constexpr int EndGraceMs = 5000;

void report(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n",
                 qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                 qPrintable(text));
}

bool anyWindowShown()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *w) { return w->isVisible(); });
}

int serve(QApplication &app, const ServerProgram &program)
{
    AutomationServer server(programBus());
    QString error;
    if (!server.serveClass(
            program.automationClass, [&] { return program.createObject(server); }, error)) {
        report(error);
        return 1;
    }
    ServerLifetime lifetime(server, true, anyWindowShown);
    QObject::connect(&lifetime, &ServerLifetime::ended, &app, [] { endServerProgram(0); });
    return app.exec();
}

// The stand-alone start, which ends, too, when the bus the program reached goes away.
int standAlone(const ServerProgram &program, const QStringList &arguments)
{
    QObject context;
    endWithProgramBus(&context);
    return program.standAlone(arguments);
}

} // namespace

void endServerProgram(int status)
{
    setProgramEnding();
    // Leaves the main loop and every loop inside it (a modal window, a call waiting for its
    // reply); loops begun after this, such as a message a closing window shows, return at
    // once.
    QCoreApplication::exit(status);
    closeEveryWindow();
    // Code that polls with processEvents is left no loop to end: end it from outside, unless
    // the main loop is left first.
    auto *grace = new QTimer(qApp);
    grace->setSingleShot(true);
    QObject::connect(grace, &QTimer::timeout, qApp, [status] {
        report(u"ended without leaving its event loops"_s);
        std::fflush(nullptr);
        std::_Exit(status);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, grace, &QObject::deleteLater);
    grace->start(EndGraceMs);
}

void endWithProgramBus(QObject *context)
{
    auto *busCheck = new QTimer(context);
    QObject::connect(busCheck, &QTimer::timeout, busCheck, [busCheck] {
        if (programBusGone()) {
            busCheck->stop();
            endServerProgram(0);
        }
    });
    busCheck->start(1000);
}

int runServerProgram(int argc, char **argv, const ServerProgram &program)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ServerStart start = serverStartFromArguments(arguments);
    if (start == ServerStart::Register) {
        // Registration needs no display.
        QCoreApplication app(argc, argv);
        QString error;
        if (!registerServer(program.automationClass.name(), QCoreApplication::applicationFilePath(),
                            error)) {
            report(error);
            return 1;
        }
        reloadSessionBusConfig();
        return 0;
    }
    if (start == ServerStart::StandAlone && !program.standAloneShowsWindows) {
        // Nothing to show, so nothing that needs a display.
        QCoreApplication app(argc, argv);
        AppInit();
        return program.standAlone(QCoreApplication::arguments().mid(1));
    }
    QApplication app(argc, argv);
    // The fonts load while the program reaches the bus and takes its first calls.
    const StartupTask fonts = fontPreload();
    // A served program's first step is to reach the bus: the connection (socket,
    // authentication, Hello) is made on a thread of its own meanwhile the windows' library
    // sets itself up; the server's use of the bus waits for it inside QDBusConnection.
    // Messages are delivered as soon as the server takes its name, which it does only
    // after its class is registered.
    std::optional<StartupTask> bus;
    if (start == ServerStart::Embedding)
        bus.emplace([] { QDBusConnection::sessionBus(); });
    app.setQuitOnLastWindowClosed(false);
    setSuiteWindowIcon();
    AppInit();
    registerAutomationTypes();
    MessageBoxPresenter messages;
    setMessagePresenter(&messages);
    CursorPointerDisplay pointer;
    setPointerDisplay(&pointer);
    // The stand-alone start takes the arguments that Qt's own options (-platform, -style, ...)
    // leave.
    const int status = start == ServerStart::Embedding
                           ? serve(app, program)
                           : standAlone(program, QCoreApplication::arguments().mid(1));
    setMessagePresenter(nullptr);
    setPointerDisplay(nullptr);
    return status;
}

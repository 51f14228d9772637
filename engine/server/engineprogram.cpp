#include "engineprogram.h"

#include "wizardclassautomation.h"

#include "automation/automationserver.h"
#include "automation/serverstart.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/frmmessage.h"
#include "core/ui/textboxes.h"
#include "engine/ui/enginewindows.h"
#include "engine/wizardclass.h"

#include <QApplication>
#include <QDBusConnection>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool anyWindowShown()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *w) { return w->isVisible(); });
}

int serve(QApplication &app)
{
    WizardClass::setStartedByAutomation(true);
    AutomationServer server(QDBusConnection::sessionBus());
    QString error;
    if (!server.serveClass(
            WizardClassAutomation(), [&server] { return CreateServedWizard(server); }, error)) {
        std::fprintf(stderr, "kvrneng: %s\n", qPrintable(error));
        return 1;
    }
    ServerLifetime lifetime(server, true, anyWindowShown);
    QObject::connect(&lifetime, &ServerLifetime::ended, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int StandAloneStart(const QStringList &arguments)
{
    SetMousePointer(MousePointer::Hourglass);
    const QString path = arguments.join(u' ');
    if (path.trimmed().isEmpty()) {
        ShowMessage(u"When running this application stand-alone you must specify the wizard "
                    "path and the wizard name on the command line."_s);
        return 0;
    }
    auto *engine = new WizardClass;
    EngineWindows::attach(*engine);
    engine->setName(path);
    engine->Execute(engine);
    while (engine->Processing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!engine->ReturnCode())
        ShowMessage(engine->Msg());
    delete engine;
    return 0;
}

WizardClass *CreateServedWizard(AutomationServer &server)
{
    auto *engine = new WizardClass;
    EngineWindows::attach(*engine);
    QObject::connect(engine, &WizardClass::processingChanged, &server,
                     [&server, engine](bool processing) { server.setBusy(engine, processing); });
    return engine;
}

int RunEngineProgram(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ServerStart start = ServerStartFromArguments(arguments);
    if (start == ServerStart::Register) {
        // Registration needs no display.
        QCoreApplication app(argc, argv);
        QString error;
        if (!RegisterServer(WizardClassAutomation().name(), QCoreApplication::applicationFilePath(),
                            error)) {
            std::fprintf(stderr, "kvrneng: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    MessageBoxPresenter messages;
    SetMessagePresenter(&messages);
    CursorPointerDisplay pointer;
    SetPointerDisplay(&pointer);
    const int status
        = start == ServerStart::Embedding ? serve(app) : StandAloneStart(arguments.mid(1));
    SetMessagePresenter(nullptr);
    SetPointerDisplay(nullptr);
    return status;
}

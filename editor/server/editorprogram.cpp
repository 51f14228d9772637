/*
 * Offers two ways to start: as a server the program makes an EditorClass through a factory, and
 * started by a user it shows the window and waits in a local event loop.
 */
#include "editorprogram.h"

#include "developmentwindow.h"
#include "editorclass.h"
#include "editorclassautomation.h"

#include "automation/program/serverprogram.h"
#include "editor/editorprocess.h"
#include "editor/ui/frmcreatewiz.h"

#include <QEventLoop>
#include <QPointer>

int editorStandAlone(const QStringList &arguments)
{
    EditorProcess &process = editorProcess();
    // The record must be complete before the window is shown, because a new window reads it while
    // loading.
    process.startedAsProgram = true;
    process.commandLine = arguments.join(u' ');
    process.vbInstance.reset();
    process.vbVersion = 0;
    const QPointer<frmCreateWiz> window = showDevelopmentWindow();
    bool unloaded = false;
    QEventLoop loop;
    auto end = [&] {
        unloaded = true;
        loop.quit();
    };
    QObject::connect(window, &frmCreateWiz::unloaded, &loop, end);
    QObject::connect(window, &QObject::destroyed, &loop, end);
    // Also left when the program is ended (its bus gone), whatever the window does.
    if (window && !unloaded)
        loop.exec();
    // Null when the window has already been deleted, which delete accepts.
    delete window.data();
    return 0;
}

ServerProgram editorProgram()
{
    return {editorClassAutomation(), [](AutomationServer &) { return new EditorClass; },
            editorStandAlone};
}

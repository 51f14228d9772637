/*
 * Keeps at most one development window for the process: a guarded pointer tells whether one
 * exists, and showing either raises that window or builds one that deletes itself after unloading.
 */
#include "developmentwindow.h"

#include "automationwizardrunner.h"

#include "editor/ui/frmcreatewiz.h"

#include <QPointer>

namespace {

QPointer<frmCreateWiz> &theWindow()
{
    static QPointer<frmCreateWiz> window;
    return window;
}

} // namespace

frmCreateWiz *developmentWindow()
{
    return theWindow();
}

frmCreateWiz *showDevelopmentWindow()
{
    QPointer<frmCreateWiz> &window = theWindow();
    if (window) {
        // Clears the minimized flag alone, so a maximized window comes back maximized.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    window = new frmCreateWiz;
    window->setWizardRunner(std::make_shared<AutomationWizardRunner>());
    // Gone once unloaded, so that nothing counts it as open any more.
    QObject::connect(window, &frmCreateWiz::unloaded, window, &QObject::deleteLater);
    window->show();
    return window;
}

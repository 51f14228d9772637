/*
 * Builds the description of an add-in's server program: its class, how to make an Application, and
 * what a start on its own does.
 */
#include "addinprogram.h"

#include "addin/addinautomation.h"
#include "addin/addinedition.h"
#include "addin/addinregistration.h"
#include "addin/application.h"
#include "automation/automationserver.h"
#include "automation/program/serverprogram.h"

#include <cstdio>
#include <memory>

namespace {

// Lists the add-in in "VB.INI"; says so on standard error when it cannot.
bool listed(const AddInEdition &edition)
{
    QString error;
    if (listInVbIni(edition, error))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(edition.className), qPrintable(error));
    return false;
}

} // namespace

ServerProgram addInProgram(const AddInEdition &edition)
{
    // Shared, so that copies of the function below agree on whether the listing was tried.
    auto started = std::make_shared<bool>(false);
    // The functions capture `edition` by reference, so it must outlive the result.
    return {applicationAutomation(edition),
            [&edition, started](AutomationServer &server) -> QObject * {
                if (!*started) {
                    *started = true;
                    // A failure is printed, and the Application is still made.
                    listed(edition);
                }
                return new Application(server, edition, menuEventAutomation(edition));
            },
            [&edition](const QStringList &) { return listed(edition) ? 0 : 1; }, false};
}

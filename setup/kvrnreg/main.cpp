// kvrnreg: registers the suite's servers and add-ins for the user and resets the settings.
//
//   kvrnreg                             the setup window
//   kvrnreg --unattended [--no-addins]  the same without a window, for install scripts: the
//                                       suite and (unless --no-addins) the add-ins found in the
//                                       program folder; messages on standard output (the
//                                       completion) and standard error; exit status 0 when
//                                       registering completed, 1 when it failed, 2 for a usage
//                                       error

#include "setup/registration.h"
#include "setup/ui/form1.h"

#include "core/appinit.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/appicon.h"
#include "core/ui/plainmessage.h"
#include "core/ui/textboxes.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Unattended = u"--unattended"_s;
const QString NoAddIns = u"--no-addins"_s;

const char *const UsageText
    = "Usage: kvrnreg [--unattended [--no-addins]]\n"
      "Registers Quorvane Tesselo 97 for this user: its servers, its add-ins, and settings "
      "pointing at the catalog.\n";

int usageError(const QString &problem)
{
    std::fprintf(stderr, "kvrnreg: %s\n%s", qPrintable(problem), UsageText);
    return 2;
}

int unattended(int argc, char **argv, bool withAddIns)
{
    QCoreApplication app(argc, argv);
    SuiteRegistration registration(appFolder());
    registration.skipMissingAddIns = true;
    const RegistrationResult result = registration.run({true, withAddIns, withAddIns});
    for (const QString &message : result.messages) {
        const bool completion = message == SuiteRegistration::completedMessage();
        std::fprintf(completion ? stdout : stderr, "%s\n", qPrintable(message));
    }
    return result.completed ? 0 : 1;
}

int window(int argc, char **argv)
{
    QApplication app(argc, argv);
    setSuiteWindowIcon();
    // What Qt's own options (-platform, -style, ...) leave.
    if (app.arguments().size() > 1)
        return usageError(u"unknown argument: "_s + app.arguments().at(1));
    PlainMessagePresenter messages;
    setMessagePresenter(&messages);
    CursorPointerDisplay pointer;
    setPointerDisplay(&pointer);
    Form1 form;
    form.show();
    form.exec();
    setMessagePresenter(nullptr);
    setPointerDisplay(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    bool isUnattended = false;
    bool withAddIns = true;
    QStringList others;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == Unattended)
            isUnattended = true;
        else if (argument == NoAddIns)
            withAddIns = false;
        else if (argument == u"--help"_s) {
            std::fputs(UsageText, stdout);
            return 0;
        } else
            others.append(argument);
    }
    if (!withAddIns && !isUnattended)
        return usageError(NoAddIns + u" goes with "_s + Unattended);
    if (isUnattended && !others.isEmpty())
        return usageError(u"unknown argument: "_s + others.first());
    return isUnattended ? unattended(argc, argv, withAddIns) : window(argc, argv);
}

/*
 * Starts the About program as a process of its own and turns the outcome into a status or a
 * sentence for the user.
 */
#include "aboutprogram.h"

#include "appinit.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

AboutProgramStart launchAboutProgram()
{
    const QString program = aboutProgramPath();
    // Fails for an absent file and for one this user may not execute.
    if (!QFileInfo(program).isExecutable())
        return AboutProgramStart::Missing;
    // The program folder becomes the new process's working folder.
    if (!QProcess::startDetached(program, {u"Version"_s, suiteVersion()}, appFolder()))
        return AboutProgramStart::NotStarted;
    return AboutProgramStart::Started;
}

bool startAboutProgram(QString &errorText)
{
    switch (launchAboutProgram()) {
    case AboutProgramStart::Started:
        return true;
    case AboutProgramStart::Missing:
        errorText = u"The About program '%1' is missing."_s.arg(aboutProgramPath());
        return false;
    case AboutProgramStart::NotStarted:
        break;
    }
    errorText = u"The About program '%1' could not be started."_s.arg(aboutProgramPath());
    return false;
}

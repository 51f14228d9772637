#include "aboutprogram.h"

#include "appinit.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

bool startAboutProgram(QString &errorText)
{
    const QString program = aboutProgramPath();
    if (!QFileInfo(program).isExecutable()) {
        errorText = u"The About program '%1' is missing."_s.arg(program);
        return false;
    }
    if (!QProcess::startDetached(program, {u"Version"_s, suiteVersion()}, appFolder())) {
        errorText = u"The About program '%1' could not be started."_s.arg(program);
        return false;
    }
    return true;
}

#include "aboutprogram.h"

#include "appinit.h"

#include <QFileInfo>
#include <QProcess>
#include <QVersionNumber>

using namespace Qt::StringLiterals;

QStringList aboutProgramArguments()
{
    const QVersionNumber version = QVersionNumber::fromString(suiteVersion());
    return {u"Version"_s, u"%1.%2.%3"_s.arg(version.majorVersion())
                              .arg(version.minorVersion())
                              .arg(version.microVersion())};
}

bool startAboutProgram(QString &errorText)
{
    const QString path = aboutProgramPath();
    QProcess about;
    about.setProgram(path);
    about.setArguments(aboutProgramArguments());
    if (about.startDetached())
        return true;
    const QString reason = QFileInfo::exists(path) ? about.errorString() : u"File not found"_s;
    errorText = reason + u": "_s + path;
    return false;
}

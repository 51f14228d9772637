#include "appinit.h"

#include "insertmode.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

QString appFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString aboutProgramPath()
{
    return appFolder() + u"/kvrnabt"_s;
}

QString helpFileName()
{
    return u"KvRn97.hlp"_s;
}

QString appKey()
{
    return u"QuorvaneTesselo"_s;
}

QString iniFileName()
{
    return u"KVRN97.INI"_s;
}

QString suiteVersion()
{
    return QStringLiteral(KVRN_VERSION);
}

void AppInit()
{
    QDir::setCurrent(appFolder()); // failure ignored: the folder may be gone
    setInsertMode(true);
}

namespace {
bool g_programEnding = false;
} // namespace

bool programEnding()
{
    return g_programEnding;
}

void setProgramEnding(bool ending)
{
    g_programEnding = ending;
}

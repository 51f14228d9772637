#include "appinit.h"

#include "insertmode.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

QString AppFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString AboutProgramPath()
{
    return AppFolder() + u"/kvrnabt"_s;
}

QString HelpFileName()
{
    return u"KvRn97.hlp"_s;
}

QString AppKey()
{
    return u"QuorvaneTesselo"_s;
}

QString IniFileName()
{
    return u"KVRN97.INI"_s;
}

void AppInit()
{
    QDir::setCurrent(AppFolder()); // failure ignored: the folder may be gone
    SetInsertMode(true);
}

/*
 * Supplies the names, paths and version the suite's programs share, and keeps a process-wide flag
 * for a program that is ending.
 */
#include "appinit.h"

#include "insertmode.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

QString appFolder()
{
    // applicationDirPath() needs an application object; until there is one, the current folder
    // stands in.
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

QString desktopEntryName(const QString &program)
{
    static const struct
    {
        QLatin1StringView program;
        QLatin1StringView entry;
    } entries[] = {{"kvrnlib"_L1, "library"_L1},
                   {"kvrnedt"_L1, "editor"_L1},
                   {"kvrnabt"_L1, "about"_L1},
                   {"kvrnreg"_L1, "setup"_L1},
                   {"devenv"_L1, "devenv"_L1}};
    // The match is exact and case-sensitive: "kvrnedt" gives "quorvane-tesselo-97-editor",
    // "KVRNEDT" an empty string.
    for (const auto &e : entries) {
        if (program == e.program)
            return u"quorvane-tesselo-97-"_s + e.entry;
    }
    return {};
}

void AppInit()
{
    // Relative paths resolve against the program folder from here on.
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

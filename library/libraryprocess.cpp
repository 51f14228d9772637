/*
 * Keeps the process's one shared state, created on first call.
 */
#include "libraryprocess.h"

using namespace Qt::StringLiterals;

LibraryProcess &libraryProcess()
{
    static LibraryProcess process;
    return process;
}

QString libraryTitle()
{
    return u"Quorvane Tesselo 97 Library"_s;
}

/*
 * Keeps the typing mode in one flag that starts as inserting.
 */
#include "insertmode.h"

namespace {
bool g_insertMode = true;
}

bool InsertMode()
{
    return g_insertMode;
}

void setInsertMode(bool insert)
{
    g_insertMode = insert;
}

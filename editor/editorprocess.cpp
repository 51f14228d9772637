/*
 * Holds the process's one record, created on the first call.
 */
#include "editorprocess.h"

EditorProcess &editorProcess()
{
    static EditorProcess process;
    return process;
}

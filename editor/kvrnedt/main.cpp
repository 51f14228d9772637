// kvrnedt: the wizard editor's program and automation server.
//
//   kvrnedt /REGSERVER                registers QuorvaneTesseloEditor.EditorClass on the bus
//   kvrnedt -Embedding                serves it (the bus starts it so)
//   kvrnedt                           opens a new wizard in the development window
//   kvrnedt 'CATALOG\Folder\Wizard'   opens a catalog wizard in the development window

#include "automation/program/serverprogram.h"
#include "editor/server/editorprogram.h"

int main(int argc, char **argv)
{
    return runServerProgram(argc, argv, editorProgram());
}

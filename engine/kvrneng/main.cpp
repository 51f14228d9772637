// kvrneng: the template engine's program and automation server.
//
//   kvrneng /REGSERVER                registers QuorvaneTesseloEngine.WizardClass on the bus
//   kvrneng -Embedding                serves it (the bus starts it so)
//   kvrneng 'CATALOG\Folder\Wizard'   runs a catalog wizard in its windows

#include "automation/program/serverprogram.h"
#include "engine/server/engineprogram.h"

int main(int argc, char **argv)
{
    return runServerProgram(argc, argv, engineProgram());
}

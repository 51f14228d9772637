// kvrneng: the template engine's program and automation server.
//
//   kvrneng /REGSERVER            registers QuorvaneTesseloEngine.WizardClass on the bus
//   kvrneng 'CATALOG\Folder\Wizard'   runs a catalog wizard in its windows

#include "engine/server/engineprogram.h"

int main(int argc, char **argv)
{
    return RunEngineProgram(argc, argv);
}

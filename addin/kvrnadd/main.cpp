// kvrnadd: the add-in of the 32-bit development environment.
//
//   kvrnadd /REGSERVER   registers QuorvaneTesseloAddIn.Application on the bus
//   kvrnadd -Embedding   serves it (the bus starts it so, when the environment loads it)
//   kvrnadd              lists the add-in in section Add-Ins32 of "VB.INI"

#include "addin/addinedition.h"
#include "addin/server/addinprogram.h"
#include "automation/program/serverprogram.h"

int main(int argc, char **argv)
{
    return runServerProgram(argc, argv, addInProgram(addInEdition32()));
}

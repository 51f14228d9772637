// kvrnad16: the add-in of the 16-bit development environment, the twin of kvrnadd.
//
//   kvrnad16 /REGSERVER   registers QuorvaneTesseloAddIn16.Application on the bus
//   kvrnad16 -Embedding   serves it (the bus starts it so, when the environment loads it)
//   kvrnad16              lists the add-in in section Add-Ins16 of "VB.INI"

#include "addin/addinedition.h"
#include "addin/server/addinprogram.h"
#include "automation/program/serverprogram.h"

int main(int argc, char **argv)
{
    return runServerProgram(argc, argv, addInProgram(addInEdition16()));
}

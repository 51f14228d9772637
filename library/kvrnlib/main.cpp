// kvrnlib: the library program and automation server.
//
//   kvrnlib /REGSERVER   registers QuorvaneTesseloLibrary.LibraryClass on the bus
//   kvrnlib -Embedding   serves it (the bus starts it so)
//   kvrnlib              shows the library window

#include "automation/program/serverprogram.h"
#include "library/server/libraryprogram.h"

int main(int argc, char **argv)
{
    return runServerProgram(argc, argv, libraryProgram());
}

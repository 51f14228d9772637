#pragma once

struct AddInEdition;
struct ServerProgram;

// An add-in program: the edition's Application for the development environment, and the start
// (on its own, and the first time the environment starts it) that lists the add-in in
// "VB.INI".
ServerProgram addInProgram(const AddInEdition &edition);

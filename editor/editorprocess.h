#pragma once

#include "core/devenvironment.h"

#include <QString>

// What the editor's process keeps for every EditorClass object and the development window
// alike: the development environment handed in, its bit size and the wizard to open.
struct EditorProcess
{
    DevEnvironmentRef vbInstance;  // the environment's object; none without an add-in
    qint16 vbVersion = 0;          // 16 or 32 from an add-in, 0 without one
    qint32 wizardKeyToOpen = 0;    // wzd_id loaded when the window loads; 0 opens a new wizard
    bool startedAsProgram = false; // started by a user rather than by automation
    QString commandLine;           // a user's start: the arguments after the program's name
};

// The one record of the process.
EditorProcess &editorProcess();

#pragma once

#include <QString>

// The engine's settings from section Wizard, read when an engine object is created and held
// by it for its run. The print settings of the same section are read when printing starts.
struct EngineSettings
{
    int tabWidth = 4;
    QString dateFormat;

    static EngineSettings read();
};

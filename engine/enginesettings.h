#pragma once

#include <QString>

// The engine's settings from section Wizard, read when an engine object is created and held
// for the whole process. The print settings it reads with them live in PrintOptions.
struct EngineSettings
{
    int tabWidth = 4;
    QString dateFormat;

    static EngineSettings read();
    static EngineSettings &current();
};

#pragma once

#include <QString>

#include <array>

// The engine's settings from section Wizard, read when an engine object is created and held
// for the whole process (printing shares them).
struct EngineSettings
{
    int tabWidth = 4;
    std::array<double, 4> landscapeMargins{}; // inches: left, right, top, bottom
    std::array<double, 4> portraitMargins{};
    QString dateFormat;
    int printHeader = 1;
    int printFooter = 1;

    static EngineSettings read();
    static EngineSettings &current();
};

#pragma once

#include <QPoint>

#include <memory>
#include <optional>

// Where the engine's windows were last in this program: the prompt dialog of the next run opens
// where the last one closed. The program owns one and hands it to the windows of every run.
struct WindowPlaces
{
    std::optional<QPoint> promptDialog;
};

using WindowPlacesRef = std::shared_ptr<WindowPlaces>;

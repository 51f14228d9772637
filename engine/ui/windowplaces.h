#pragma once

#include <QPoint>

#include <memory>
#include <optional>

// The normal size and place of a window, in twips.
struct KeptPlace
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// Where the engine's windows were last in this program: the prompt dialog of the next run opens
// where the last one closed, and a results window closed maximised stores the last normal size
// and place of any results window. The program owns one and hands it to the windows of every
// run.
struct WindowPlaces
{
    std::optional<QPoint> promptDialog;
    KeptPlace results;
};

using WindowPlacesRef = std::shared_ptr<WindowPlaces>;

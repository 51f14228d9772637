#pragma once

#include <QIcon>

// The faces of the suite's toolbar buttons, drawn in code so that they look the same on every
// desktop; the toolbar draws the pressed face from the same picture.
enum class ToolbarFace {
    New,
    Open,
    Save,
    Execute,
    Print,
    Find,
    Cut,
    Copy,
    Append,
    Paste,
    Properties,
    Delete,
    Rename,
};

QIcon toolbarFace(ToolbarFace face);

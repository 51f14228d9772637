#pragma once

// Where the development window's controls go when it changes size, in twips. The area below the
// menu bar holds, from the top: the toolbar frame (when shown), the text area, and the status
// bar with the INS/OVR label at its right (when shown).
struct DevelopmentMeasures
{
    int windowWidth = 0;
    int windowHeight = 0;
    int widthAllowance = 0; // the window's width less the text area's, taken at load
    int topAllowance = 0;   // what lies above the toolbar frame, and the window's lower edge
    bool toolbarVisible = true;
    int frameHeight = 0;
    bool statusVisible = true;
    int statusHeight = 0;
    int insOvrWidth = 0;
};

struct DevelopmentLayout
{
    int textTop = 0;
    int textWidth = 0;
    int textHeight = 0;
    int frameWidth = 0; // the toolbar frame and the toolbar in it, when shown
    int toolbarWidth = 0;
    int statusTop = 0; // the status bar and the label, when shown
    int statusWidth = 0;
    int insOvrLeft = 0;
};

// Sizes that would come out negative in a window too small for its controls are 0.
DevelopmentLayout layoutDevelopmentWindow(const DevelopmentMeasures &m);

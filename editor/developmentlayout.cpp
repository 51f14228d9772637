/*
 * Takes the toolbar frame and the status bar off the usable height and gives the text area the
 * rest. Hidden parts keep their zero defaults.
 */
#include "developmentlayout.h"

#include <algorithm>

DevelopmentLayout layoutDevelopmentWindow(const DevelopmentMeasures &m)
{
    DevelopmentLayout l;
    const int usableWidth = std::max(0, m.windowWidth - m.widthAllowance);
    int usableHeight = m.windowHeight - m.topAllowance;
    if (m.toolbarVisible) {
        usableHeight -= m.frameHeight;
        l.textTop = m.frameHeight;
        l.frameWidth = usableWidth;
        l.toolbarWidth = usableWidth;
    }
    if (m.statusVisible) {
        usableHeight -= m.statusHeight;
        // With height 6000, allowance 800, frame 400 and status bar 300, the text gets 4500 and
        // statusTop is 400 + 4500 = 4900.
        l.statusTop = l.textTop + std::max(0, usableHeight);
        l.insOvrLeft = std::max(0, m.windowWidth - m.widthAllowance - m.insOvrWidth);
        l.statusWidth = l.insOvrLeft;
    }
    l.textWidth = usableWidth;
    l.textHeight = std::max(0, usableHeight);
    return l;
}

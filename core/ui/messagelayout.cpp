#include "messagelayout.h"

#include "core/textutil.h"

#include <algorithm>

using namespace MessageDesign;

MessageLayout layoutMessageWidth(int textWidth, bool hasLineBreak, int buttonCount, int screenWidth)
{
    MessageLayout layout;
    const int w = ButtonWidth;
    const int g = int(roundHalfEven(w / 10.0));
    const int m = 3 * g;
    const int avail = screenWidth - LabelLeft - m;
    const int need = textWidth + m + LabelLeft;
    int width;
    if (need > 3 * avail) {
        width = avail;
        layout.labelTop = PictureTop;
    } else if (need > 2 * avail) {
        width = int(roundHalfEven(0.77 * avail));
        layout.labelTop = PictureTop;
    } else if (need > 0.5 * avail) {
        width = int(roundHalfEven(0.52 * avail));
        layout.labelTop = PictureTop;
    } else {
        width = need;
    }
    if (hasLineBreak)
        layout.labelTop = PictureTop;
    const int k = std::clamp(buttonCount, 1, 4);
    width = std::max(width, k * (w + g) + 2 * g);
    layout.labelWidth = width;
    layout.windowWidth = width + LabelLeft + m;

    const int W = layout.windowWidth;
    switch (k) {
    case 1:
        layout.buttonLefts = {(W - w) / 2};
        break;
    case 2:
        layout.buttonLefts = {W / 2 - w - g / 2, W / 2 + g / 2};
        break;
    case 3: {
        const int second = (W - w) / 2;
        layout.buttonLefts = {second - (w + g), second, second + (w + g)};
        break;
    }
    default: {
        const int second = W / 2 - w - g / 2;
        const int third = W / 2 + g / 2;
        layout.buttonLefts = {second - (w + g), second, third, third + (w + g)};
        break;
    }
    }
    return layout;
}

void layoutMessageHeight(MessageLayout &layout, int textHeight)
{
    const int gap = int(roundHalfEven(ButtonWidth / 10.0));
    layout.buttonTop = std::max(ButtonTop, layout.labelTop + textHeight + gap);
    layout.windowHeight
        = layout.buttonTop + ButtonHeight + (WindowHeight - ButtonTop - ButtonHeight);
}

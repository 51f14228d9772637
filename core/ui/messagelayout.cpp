/*
 * Works out the message box geometry in two steps. layoutMessageWidth settles the label's width
 * and top, then derives the window width and button positions from that width. The text's height
 * at that width then goes to layoutMessageHeight, which relies on the labelTop already set.
 */
#include "messagelayout.h"

#include "core/textutil.h"

#include <algorithm>

using namespace MessageDesign;

namespace {

constexpr int WidthStep = 15; // one pixel

// The width nearest to `width` within [narrowest, widest] whose lines leave no word alone,
// looking wider first; `width` itself when there is none.
int widthWithoutWidow(int width, int narrowest, int widest, const MessageWrap &wrap)
{
    if (!endsInWidow(wrap(width)))
        return width;
    for (int w = width + WidthStep; w <= widest; w += WidthStep) {
        if (!endsInWidow(wrap(w)))
            return w;
    }
    for (int w = width - WidthStep; w >= narrowest; w -= WidthStep) {
        if (!endsInWidow(wrap(w)))
            return w;
    }
    return width;
}

} // namespace

bool endsInWidow(const QList<QStringList> &paragraphs)
{
    // A last line with no inner space counts, so one long word broken over two lines does too.
    return std::any_of(paragraphs.cbegin(), paragraphs.cend(), [](const QStringList &lines) {
        return lines.size() > 1 && !lines.last().trimmed().contains(u' ');
    });
}

MessageLayout layoutMessageWidth(int textWidth, bool hasLineBreak, int buttonCount, int screenWidth,
                                 const MessageWrap &wrap)
{
    MessageLayout layout;
    const int w = ButtonWidth;
    const int g = int(roundHalfEven(w / 10.0));
    const int m = 3 * g;
    const int avail = screenWidth - LabelLeft - m;
    const int need = textWidth + m + LabelLeft;
    int width;
    // With avail = 10000, a need of 35000 gives the full 10000, 25000 gives 7700 and 6000 gives
    // 5200; at 5000 or less the label takes need itself.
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
    // No buttons are laid out as one, and more than four as four.
    const int k = std::clamp(buttonCount, 1, 4);
    const int narrowest = k * (w + g) + 2 * g;
    width = std::max(width, narrowest);
    // The upper bound rises to width when the buttons already need more than the screen offers.
    if (wrap)
        width = widthWithoutWidow(width, narrowest, std::max(avail, width), wrap);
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
        // An even count is centred on the gap between the two middle buttons.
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
    // Keeps the designed margin below the buttons: 1455 - 1035 - 330 = 90 twips.
    layout.windowHeight
        = layout.buttonTop + ButtonHeight + (WindowHeight - ButtonTop - ButtonHeight);
}

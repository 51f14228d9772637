/*
 * Computes positions in twips from measured text sizes, with no state: choices are centred on the
 * widest caption and stacked below the label, more tightly as their number grows.
 */
#include "promptlayout.h"

#include <QtMath>

#include <algorithm>

namespace PromptLayout {

QString labelText(const QString &question, int questionWidth, int windowWidth)
{
    return 2 * windowWidth > questionWidth ? QStringLiteral("\n") + question : question;
}

int yesNoLeft(int yesWidth, int windowWidth)
{
    return qRound((windowWidth - yesWidth) / 2.0);
}

QList<int> yesNoTops(int labelHeight, int choiceHeight)
{
    // With the default sizes Yes stands at 1320 and No at 1680.
    const int first = labelHeight + choiceHeight + 45;
    return {first, first + choiceHeight + 90};
}

int choiceLeft(int widestWidth, int windowWidth)
{
    // Captions wider than 6690 would push the column past the 30 margin, so it stops there.
    return std::max(30, qRound((windowWidth - widestWidth) / 2.0));
}

QList<int> choiceTops(int count, int labelHeight, int choiceHeight)
{
    const int L = labelHeight;
    const int h = choiceHeight;
    int first = L + h + 45;
    int step = h + 90;
    switch (count) {
    case 1:
        step = 0;
        break;
    case 2:
        break;
    case 3:
        first = L + qRound(h / 2.0) + 30;
        break;
    case 4:
        first = L + 30;
        break;
    default:
        // Five choices close up to a step of 285; at 360 the fifth would end at 2745, below the
        // button top of 2655.
        first = L + 30;
        step = h + 15;
        break;
    }
    QList<int> tops;
    for (int i = 0; i < count; ++i)
        tops.append(first + i * step);
    return tops;
}

bool captionCut(int captionWidth, int left, int controlWidth, int windowWidth)
{
    return captionWidth > std::min(controlWidth, windowWidth - left);
}

int buttonLeft(int index)
{
    static constexpr int lefts[] = {30, 3765, 4755, 5745, 1020, 2745};
    return index >= 0 && index < 6 ? lefts[index] : 30;
}

} // namespace PromptLayout

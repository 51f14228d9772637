#pragma once

#include <QList>
#include <QStringList>

#include <functional>

// Where the message box puts its text and buttons, in twips.
struct MessageLayout
{
    int labelLeft = 750;
    int labelTop = 315;
    int labelWidth = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int buttonTop = 1035;
    QList<int> buttonLefts;
};

// The message box's designed geometry.
namespace MessageDesign {
constexpr int PictureLeft = 210;
constexpr int PictureTop = 180;
constexpr int PictureSize = 480;
constexpr int LabelLeft = 750;
constexpr int LabelTop = 315;
constexpr int LabelHeight = 795;
constexpr int ButtonTop = 1035;
constexpr int ButtonWidth = 1245;
constexpr int ButtonHeight = 330;
constexpr int WindowHeight = 1455;
} // namespace MessageDesign

// The lines a text breaks into at a label width in twips, paragraph by paragraph.
using MessageWrap = std::function<QList<QStringList>(int labelWidth)>;

// Whether a paragraph that takes more than one line leaves one word alone on its last line.
bool endsInWidow(const QList<QStringList> &paragraphs);

// The width rules: the label's width and top from the text's width (in the window's font),
// whether it has a line break, the number of buttons and the screen's width; the window's
// width and the buttons' places follow. With a wrap, a width that leaves a word alone on a
// paragraph's last line gives way to the nearest one that does not, wider first, never
// wider than the screen allows nor narrower than the buttons need.
MessageLayout layoutMessageWidth(int textWidth, bool hasLineBreak, int buttonCount, int screenWidth,
                                 const MessageWrap &wrap = {});
// The heights once the label's text height at that width is known: the buttons stand below
// the text (never above their designed top) and the window ends below them.
void layoutMessageHeight(MessageLayout &layout, int textHeight);

#pragma once

#include <QList>
#include <QString>

// Placement of the prompt dialog's controls, in twips.
namespace PromptLayout {
constexpr int Width = 6750; // inner design size
constexpr int Height = 3075;
constexpr int LabelLeft = 30;
constexpr int LabelWidth = 6480;
constexpr int LabelHeight = 1005;
constexpr int ChoiceWidth = 6810;
constexpr int ChoiceHeight = 270;
constexpr int ButtonTop = 2655;
constexpr int ButtonWidth = 900;
constexpr int ButtonHeight = 360;

// The label's text: a question shorter than twice the window's width starts on the label's
// second line.
QString labelText(const QString &question, int questionWidth, int windowWidth = Width);

// Yes and No stand one above the other, from the width of "Yes".
int yesNoLeft(int yesWidth, int windowWidth = Width);
QList<int> yesNoTops(int labelHeight = LabelHeight, int choiceHeight = ChoiceHeight);

// Up to five option buttons or check boxes, centred on the widest choice.
int choiceLeft(int widestWidth, int windowWidth = Width);
QList<int> choiceTops(int count, int labelHeight = LabelHeight, int choiceHeight = ChoiceHeight);

// Whether a caption that needs `captionWidth` is cut in a control at `left`: the control ends
// at its own width or at the window's edge, whichever comes first.
bool captionCut(int captionWidth, int left, int controlWidth = ChoiceWidth,
                int windowWidth = Width);

// The left edge of each button, by its index in the button array (0 Cancel, 1 Back, 2 Next,
// 3 Done, 4 Notes, 5 Start).
int buttonLeft(int index);
} // namespace PromptLayout

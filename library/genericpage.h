#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// The pages of frmGeneric, the library's small create and rename dialog, as tables of the
// controls AddPageControl creates. All measures are in twips.

namespace GenericPage {
constexpr int CreateFolder = 1;
constexpr int RenameFolder = 2;
constexpr int RenameWizard = 3;
} // namespace GenericPage

// The kinds of AddPageControl.
namespace PageControlKind {
constexpr int RemoveAll = 0; // removes every control created before
constexpr int TextBox = 1;
constexpr int Label = 2;
constexpr int BorderedLabel = 3;
constexpr int CommandButton = 4;
} // namespace PageControlKind

// What a button means: its tag modulo 65536.
namespace PageButtonTag {
constexpr int Cancel = 2;
constexpr int OK = 6;
} // namespace PageButtonTag

// One row of a page: the arguments of one AddPageControl call. A missing place or size is the
// one of the control created before, moved by the offset.
struct PageControl
{
    int kind = PageControlKind::RemoveAll;
    QString key;
    int tabIndex = 0;
    int tag = 0;
    QString text;
    std::optional<int> top;
    std::optional<int> left;
    std::optional<int> height;
    std::optional<int> width;
    int maxLength = 0; // text boxes; 0 without a limit
    int leftOffset = 0;
    int topOffset = 0;
    int alignment = 0; // bordered labels: 0 left, 1 right, 2 centred
};

struct GenericPageLayout
{
    int width = 0;
    int height = 0;
    int helpContext = 0;
    QList<PageControl> controls; // in the order they are created
};

constexpr int PageLeftMargin = 120;
constexpr int PageWidthInCharacters = 60;
constexpr int PageButtonWidthInCharacters = 10;

// The text whose width is a page's label column: "Description: " or "From: ".
QString pageLabelColumnText(int page);

// The layout of a page, for a dialog font whose "X" is `charWidth` wide and whose label column
// text is `labelColumn` wide; `oldName` is what the rename pages show. A page that does not
// exist gives an empty layout.
GenericPageLayout genericPageLayout(int page, int charWidth, int labelColumn,
                                    const QString &oldName);

// Where a control of the table stands: its own place and size where it gives them, those of
// `previous` (the control created before) moved by the offsets where it does not.
QRect pageControlPlace(const PageControl &control, const QRect &previous);

/*
 * Builds the control tables of the dialog's create and rename pages and works out where a control
 * lands. genericPageLayout appends rows made by the small builder functions; these leave unset
 * what should come from the control before, and pageControlPlace fills such gaps from the previous
 * rectangle. The order of the rows is therefore part of the layout: moving one can change the
 * height that later ones inherit.
 */
#include "genericpage.h"

#include "core/catalognames.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int LabelHeight = 360;
constexpr int ButtonHeight = 324;
constexpr int FirstRowTop = 180;
constexpr int SecondRowTop = 720;
constexpr int CreateCancelTop = 612;

// One control of a page; what is not given is taken from the control created before it.
PageControl control(int kind, const QString &key, const QString &text, int tabIndex, int top,
                    int left, int width)
{
    // Height stays unset here, so the row inherits it unless the caller sets one.
    PageControl c;
    c.kind = kind;
    c.key = key;
    c.tabIndex = tabIndex;
    c.text = text;
    c.top = top;
    c.left = left;
    c.width = width;
    return c;
}

// The caption doubles as the key, so changing a button's text changes its key too.
PageControl button(const QString &caption, int tabIndex, int tag, int top, int left, int width)
{
    PageControl c
        = control(PageControlKind::CommandButton, caption, caption, tabIndex, top, left, width);
    c.tag = tag;
    return c;
}

PageControl label(const QString &key, const QString &caption, int tabIndex, int top, int width)
{
    PageControl c
        = control(PageControlKind::Label, key, caption, tabIndex, top, PageLeftMargin, width);
    c.height = LabelHeight;
    return c;
}

// A field takes the height of the label created before it.
PageControl field(int kind, const QString &key, const QString &text, int tabIndex, int top,
                  int left, int width)
{
    PageControl c = control(kind, key, text, tabIndex, top, left, width);
    // A bordered label only shows text, so it keeps the limit of 0.
    if (kind == PageControlKind::TextBox)
        c.maxLength = MaxCatalogNameLength;
    return c;
}

} // namespace

QString pageLabelColumnText(int page)
{
    return page == GenericPage::CreateFolder ? u"Description: "_s : u"From: "_s;
}

GenericPageLayout genericPageLayout(int page, int charWidth, int labelColumn,
                                    const QString &oldName)
{
    GenericPageLayout layout;
    if (page < GenericPage::CreateFolder || page > GenericPage::RenameWizard)
        return layout;
    const bool create = page == GenericPage::CreateFolder;
    const int w = PageWidthInCharacters * charWidth;
    const int b = PageButtonWidthInCharacters * charWidth;
    const int l = PageLeftMargin;
    const int fieldLeft = l + labelColumn;
    // The three margins stand left of the label, between field and button, and right of the
    // button. With charWidth 120 and labelColumn 600, w is 7200 and b 1200; the field starts at
    // 720, is 5040 wide and ends at 5760, and the buttons start at 5880.
    const int fieldWidth = w - 3 * l - labelColumn - b;
    layout.width = w;
    layout.height = create ? 1440 : 1620;
    layout.helpContext = page == GenericPage::CreateFolder   ? 50
                         : page == GenericPage::RenameFolder ? 51
                                                             : 62;
    QList<PageControl> &c = layout.controls;
    // Labels and fields take the first tab indexes and the buttons follow, although the buttons
    // are created first: OK and Cancel get 2 and 3 on the create page, 4 and 5 on the rename
    // pages.
    const int labels = create ? 1 : 2;
    const int fields = create ? 1 : 2;
    c.append(button(u"OK"_s, labels + fields, PageButtonTag::OK, FirstRowTop, w - l - b, b));
    c.last().height = ButtonHeight;
    // Cancel takes OK's height.
    c.append(button(u"Cancel"_s, labels + fields + 1, PageButtonTag::Cancel,
                    create ? CreateCancelTop : SecondRowTop, w - l - b, b));
    if (create) {
        c.append(label(u"lblFolder"_s, u"&Folder:"_s, 0, FirstRowTop, labelColumn));
        c.append(field(PageControlKind::TextBox, u"Folder"_s, QString(), 1, FirstRowTop, fieldLeft,
                       fieldWidth));
        return layout;
    }
    c.append(label(u"lblFrom"_s, u"&From"_s, 0, FirstRowTop, labelColumn));
    c.append(label(u"lblTo"_s, u"&To"_s, 1, SecondRowTop, labelColumn));
    c.append(field(PageControlKind::BorderedLabel, u"FromFolder"_s, oldName, 2, FirstRowTop,
                   fieldLeft, fieldWidth));
    // The height of 360 comes from lblTo by way of FromFolder.
    c.append(field(PageControlKind::TextBox, u"ToFolder"_s, oldName, 3, SecondRowTop, fieldLeft,
                   fieldWidth));
    return layout;
}

QRect pageControlPlace(const PageControl &control, const QRect &previous)
{
    // The optional is tested, not its value, so a given place of 0 counts as given and its offset
    // is ignored.
    const int left = control.left ? *control.left : previous.left() + control.leftOffset;
    const int top = control.top ? *control.top : previous.top() + control.topOffset;
    const int width = control.width ? *control.width : previous.width();
    const int height = control.height ? *control.height : previous.height();
    return QRect(left, top, width, height);
}

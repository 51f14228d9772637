/*
 * Edits the editor's settings as text, apart from the settings themselves. The first show fills
 * the boxes through load(), and OK collects them through entries(), has checkOptions() judge them
 * and passes them to storeOptions() only if they pass. load() and entries() must cover the same
 * fields, or a setting would be lost on the way. Both use one margin order: boxes 0 to 3 are
 * portrait and 4 to 7 landscape, each as left, right, top, bottom.
 */
#include "frmoptions.h"

#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "editor/editoroptions.h"
#include "editor/editorsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Twips of the margin grid inside its frame.
constexpr int MarginLeft = 1260;
// Leaves 80 twips between boxes of 700. The fourth column starts at 1260 + 3 * 780 = 3600 and ends
// at 4300, inside the frame's 4500.
constexpr int MarginStep = 780;
constexpr int MarginWidth = 700;
constexpr int MarginHeight = 350;
constexpr int PortraitTop = 540;
constexpr int LandscapeTop = 960;
// QLineEdit applies its maximum length to setText() as well as to typing, so load() also shows no
// more than these eight characters.
constexpr int DelimiterLength = 8;

// The box takes any text, not just digits; judging the number is left to checkOptions(). The "0"
// stands until load() fills the box.
QLineEdit *numberBox(QWidget *parent, const QString &name, QRect where)
{
    auto *box = place(new QLineEdit(u"0"_s, parent), name, where);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmOptions"_s);
    setWindowTitle(u"Settings"_s);
    setFont(designFont());
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    auto *margins = place(new QGroupBox(u"Print Margins (Inches)"_s, this), u"grpMargins"_s,
                          twipsRect(90, 45, 4500, 1785));
    const QString columns[] = {u"Left"_s, u"Right"_s, u"Top"_s, u"Bottom"_s};
    for (int column = 0; column < 4; ++column) {
        auto *heading = place(new QLabel(columns[column], margins), u"lblColumn(%1)"_s.arg(column),
                              twipsRect(MarginLeft + column * MarginStep, 270, MarginWidth, 255));
        heading->setAlignment(Qt::AlignCenter);
        for (int row = 0; row < 2; ++row) {
            // Row 0 is portrait and row 1 landscape, so the top margin for landscape is 1 * 4 + 2
            // = 6. The same index is used in OptionsEntries::margins and in OptionsCheck::margin.
            const int i = row * 4 + column;
            m_margin[i] = numberBox(margins, u"txtPrintMargin(%1)"_s.arg(i),
                                    twipsRect(MarginLeft + column * MarginStep,
                                              row == 0 ? PortraitTop : LandscapeTop, MarginWidth,
                                              MarginHeight));
        }
    }
    // Each row label goes with the first box of its row, index 0 here and 4 below.
    placeLabel(u"&Portrait: "_s, margins, u"lblRow(0)"_s,
               twipsRect(120, PortraitTop + 45, 1100, 255), m_margin[0]);
    placeLabel(u"&Landscape: "_s, margins, u"lblRow(1)"_s,
               twipsRect(120, LandscapeTop + 45, 1100, 255), m_margin[4]);
    m_hdrFtr[0] = place(new QCheckBox(u"Print &Header"_s, margins), u"chkHdrFtr(0)"_s,
                        twipsRect(MarginLeft, 1410, 1500, 255));
    m_hdrFtr[1] = place(new QCheckBox(u"Print &Footer"_s, margins), u"chkHdrFtr(1)"_s,
                        twipsRect(MarginLeft + 2 * MarginStep, 1410, 1500, 255));

    m_dateFormat = place(new QLineEdit(this), u"txtDateFormat"_s, twipsRect(1770, 1935, 1365, 300));
    placeLabel(u" &Date/Time Format:"_s, this, u"lblDateFormat"_s, twipsRect(90, 1960, 1650, 255),
               m_dateFormat);

    auto *delimiters = place(new QGroupBox(u"Default Delimiters"_s, this), u"grpDelimiter"_s,
                             twipsRect(90, 2340, 2700, 720));
    // The brackets are starting values, replaced by the stored delimiters in load().
    for (int i = 0; i < 2; ++i) {
        m_delimiter[i]
            = place(new QLineEdit(i == 0 ? u"<"_s : u">"_s, delimiters),
                    u"txtDelimiter(%1)"_s.arg(i), twipsRect(i == 0 ? 660 : 1980, 285, 600, 300));
        m_delimiter[i]->setMaxLength(DelimiterLength);
    }
    placeLabel(u"&Left  "_s, delimiters, u"lblDelimiter(0)"_s, twipsRect(120, 315, 520, 255),
               m_delimiter[0]);
    placeLabel(u"&Right"_s, delimiters, u"lblDelimiter(1)"_s, twipsRect(1400, 315, 560, 255),
               m_delimiter[1]);

    auto *tab
        = place(new QGroupBox(u"Tab Width"_s, this), u"grpTab"_s, twipsRect(2880, 2340, 1710, 720));
    m_tab = place(new QLineEdit(u"4"_s, tab), u"txtTab"_s, twipsRect(1140, 285, 450, 300));
    m_tab->setAlignment(Qt::AlignRight);
    placeLabel(u"&Wizard Text"_s, tab, u"lblTab"_s, twipsRect(120, 315, 1000, 255), m_tab);

    m_action[0] = place(new QPushButton(u"OK"_s, this), u"cmdAction(0)"_s,
                        twipsRect(2235, 3180, 1095, 375));
    m_action[1] = place(new QPushButton(u"Cancel"_s, this), u"cmdAction(1)"_s,
                        twipsRect(3525, 3180, 1095, 375));
    m_action[0]->setDefault(true);
    connect(m_action[0], &QPushButton::clicked, this, &frmOptions::ok);
    // Cancel is ignored while ok() is still at work, so that it can't close the dialog under a
    // message that ok() waits for.
    connect(m_action[1], &QPushButton::clicked, this, [this] {
        if (!m_busy)
            reject();
    });
    setHelpContext(this, HelpContext);
    installHelpKey(this);
}

void frmOptions::showEvent(QShowEvent *event)
{
    // The settings are read at the first show rather than at construction, and not again later,
    // which would discard what the user has typed.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(event);
}

void frmOptions::load()
{
    const OptionsEntries e = optionsEntries(editorSettings());
    m_tab->setText(e.tabWidth);
    for (int i = 0; i < 8; ++i)
        m_margin[i]->setText(e.margins[i]);
    m_delimiter[0]->setText(e.leftDelimiter);
    m_delimiter[1]->setText(e.rightDelimiter);
    m_dateFormat->setText(e.dateFormat);
    m_hdrFtr[0]->setChecked(e.printHeader);
    m_hdrFtr[1]->setChecked(e.printFooter);
    setMousePointer(MousePointer::Default);
}

// Takes the boxes as they are, without trimming or converting, so that checkOptions() sees exactly
// what the user typed.
OptionsEntries frmOptions::entries() const
{
    OptionsEntries e;
    for (int i = 0; i < 8; ++i)
        e.margins[i] = m_margin[i]->text();
    e.tabWidth = m_tab->text();
    e.leftDelimiter = m_delimiter[0]->text();
    e.rightDelimiter = m_delimiter[1]->text();
    e.dateFormat = m_dateFormat->text();
    e.printHeader = m_hdrFtr[0]->isChecked();
    e.printFooter = m_hdrFtr[1]->isChecked();
    return e;
}

void frmOptions::ok()
{
    if (m_busy) // a second OK while the message of the first is up
        return;
    m_busy = true;
    // The entries are read once, so what is stored is the same set that was checked.
    const OptionsEntries e = entries();
    const OptionsCheck check = checkOptions(e);
    if (!check.passed()) {
        ShowMessage(check.message);
        // The focus goes to the box that the check objected to. OptionsBox::None leaves the
        // pointer null and the focus where it is; check.margin is read only for a margin.
        QLineEdit *box = nullptr;
        switch (check.box) {
        case OptionsBox::Margin:
            box = m_margin[check.margin];
            break;
        case OptionsBox::TabWidth:
            box = m_tab;
            break;
        case OptionsBox::LeftDelimiter:
            box = m_delimiter[0];
            break;
        case OptionsBox::RightDelimiter:
            box = m_delimiter[1];
            break;
        case OptionsBox::None:
            break;
        }
        if (box)
            box->setFocus();
        // Released on this path too, or OK and Cancel would stay dead after the first refused
        // entry.
        m_busy = false;
        return;
    }
    storeOptions(e, editorSettings());
    m_busy = false;
    accept();
}

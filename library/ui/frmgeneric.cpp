/*
 * Shows a small dialog, with controls made at run time, for creating a folder or renaming a folder
 * or wizard. ShowGenericPage makes the form, PageNew checks the selection and lays out the page,
 * and the dialog runs only if that succeeded. FormControls keeps the controls by key, which is how
 * PageNew and runPage find the text box. A button press reaches MyCommandClick, which on OK lets
 * runPage do the work with the folder or wizard that PageNew stored.
 */
#include "frmgeneric.h"

#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "core/ui/twips.h"
#include "library/catalogchecks.h"
#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/outlinewindow.h"
#include "library/pagechanges.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int PrototypeLeft = 120; // the design left edge of MyCommand(0)
constexpr int TagModulus = 65536;

int textWidthTwips(const QFont &font, const QString &text)
{
    return pixelsToTwips(QFontMetrics(font).horizontalAdvance(text));
}

// Prototypes stay hidden; they only supply settings such as font, frame style and left edge for
// the controls and measures of a page.
template<typename W>
W *prototype(W *widget, const QString &name)
{
    widget->setObjectName(name);
    widget->hide();
    return widget;
}

} // namespace

frmGeneric::frmGeneric(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmGeneric"_s);
    setWindowTitle(u" "_s);
    setFont(designFont());
    m_textPrototype = prototype(new QLineEdit(this), u"MyText(0)"_s);
    m_labelPrototype = prototype(new QLabel(this), u"MyLabel(0)"_s);
    m_borderedPrototype = prototype(new QLabel(this), u"MylabelB(0)"_s);
    m_borderedPrototype->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_commandPrototype = prototype(new QPushButton(this), u"MyCommand(0)"_s);
    m_commandPrototype->move(twipsToPixels(PrototypeLeft), 0);
    // Button and column widths derive from the width of an "X", so the page grows with the font.
    // The form's font has to be set before this line.
    m_charWidth = textWidthTwips(font(), u"X"_s);
    m_buttonWidth = PageButtonWidthInCharacters * m_charWidth;
    m_leftMargin = pixelsToTwips(m_commandPrototype->x());
    setMousePointer(MousePointer::Default);
    installHelpKey(this);
}

// Prepares the dialog for one page and returns false when it should not be shown. Problems found
// in the catalog are reported here; a missing selection or an unknown page gives false without a
// message.
bool frmGeneric::PageNew(int PageID, const GenericPageArgument &Arg1, const QVariant &Arg2)
{
    Q_UNUSED(Arg2);
    setFont(m_labelPrototype->font());
    m_page = PageID;
    AddPageControl(PageControl());
    m_outline = Arg1.outline;
    m_outlineWindow = Arg1.window;
    QString caption;
    QString oldName;
    QString error;
    switch (PageID) {
    case GenericPage::CreateFolder:
    case GenericPage::RenameFolder: {
        // Without an outline or its window the row is -1, so the test below also guards the uses
        // of both pointers that follow.
        const int row = m_outline && m_outlineWindow ? m_outlineWindow->selectedOutlineRow() : -1;
        if (row < 0 || row >= m_outline->outlineRowCount())
            return false; // the commands ask for a selection first
        m_folder = TreeClass();
        if (PageID == GenericPage::CreateFolder) {
            m_folder.ParentID = m_outline->folderKey(row);
            m_folder.ParentIndex = row;
            // The new folder is meant for the row right below its parent: with row 3 selected it
            // is 4.
            m_folder.OutLineIndex = row + 1;
            caption = u"Create Folder in '"_s + m_outline->fullPath(row).trimmed() + u"'"_s;
            break;
        }
        m_folder.ID = m_outline->folderKey(row);
        m_folder.OutLineIndex = row;
        if (m_folder.ID == RootFolderID) {
            ShowMessage(rootRenameMessage());
            return false;
        }
        // The outline may be older than the catalog, so the folder is checked and loaded afresh
        // before its name is offered for change.
        if (!folderStillThere(m_folder.ID, SpacedPath(m_outline->fullPath(row)), error)
            || !DBLoadTree(m_folder, error)) {
            ShowMessage(error);
            return false;
        }
        caption = u"Rename Folder"_s;
        oldName = m_folder.Name;
        break;
    }
    case GenericPage::RenameWizard: {
        const int row = Arg1.listRow;
        if (!Arg1.list || row < 0 || row >= Arg1.list->rowCount())
            return false;
        m_wizard = WizardRecord();
        m_wizard.ID = Arg1.list->wizardId(row);
        if (!wizardStillThere(m_wizard.ID, Arg1.list->name(row), error)
            || !WizardLoad(m_wizard, error)) {
            ShowMessage(error);
            return false;
        }
        caption = u"Rename Wizard"_s;
        oldName = m_wizard.Name;
        break;
    }
    default:
        return false;
    }

    // oldName is empty when a folder is created; for the two rename pages it is the name just
    // loaded.
    const GenericPageLayout layout = genericPageLayout(
        PageID, m_charWidth, textWidthTwips(font(), pageLabelColumnText(PageID)), oldName);
    for (const PageControl &control : layout.controls)
        AddPageControl(control);
    orderTabs();
    setWindowTitle(caption);
    setFixedSize(twipsToPixels(layout.width), twipsToPixels(layout.height));
    m_helpContext = layout.helpContext;
    setHelpContext(this, layout.helpContext);
    // The key has to match the one the layout gives the box, and runPage uses the same choice to
    // read it.
    auto *text = qobject_cast<QLineEdit *>(
        FormControls.value(PageID == GenericPage::CreateFolder ? u"Folder"_s : u"ToFolder"_s));
    if (text) {
        // With the whole text selected, typing replaces the old name at once.
        text->selectAll();
        text->setFocus();
    }
    if (auto *ok = qobject_cast<QPushButton *>(FormControls.value(u"OK"_s)))
        ok->setDefault(true);
    return true;
}

QWidget *frmGeneric::AddPageControl(const PageControl &control)
{
    QWidget *widget = nullptr;
    switch (control.kind) {
    case PageControlKind::RemoveAll:
        // The controls are deleted before the maps that point to them are emptied. Counts and last
        // place start anew, so the next page is laid out independently of this one.
        for (QWidget *created : std::as_const(FormControls))
            delete created;
        FormControls.clear();
        m_tabIndex.clear();
        std::fill(std::begin(m_counts), std::end(m_counts), 0);
        m_lastKey.clear();
        m_lastPlace = QRect();
        return nullptr;
    case PageControlKind::TextBox: {
        auto *box = new QLineEdit(control.text, this);
        if (control.maxLength > 0)
            box->setMaxLength(control.maxLength);
        widget = box;
        break;
    }
    case PageControlKind::Label:
    case PageControlKind::BorderedLabel: {
        auto *label = new QLabel(control.text, this);
        if (control.kind == PageControlKind::BorderedLabel) {
            label->setFrameStyle(m_borderedPrototype->frameStyle());
            // Shows the text literally; by default a QLabel would render a name such as "<b>x</b>"
            // as formatted text.
            label->setTextFormat(Qt::PlainText);
        }
        label->setAlignment(Qt::AlignVCenter
                            | (control.alignment == 1   ? Qt::AlignRight
                               : control.alignment == 2 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft));
        widget = label;
        break;
    }
    case PageControlKind::CommandButton: {
        auto *button = new QPushButton(control.text, this);
        // Keeps a button from becoming the default merely by having the focus; PageNew makes OK
        // the default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, button] { MyCommandClick(button); });
        widget = button;
        break;
    }
    default:
        return nullptr;
    }
    delete FormControls.take(control.key);
    widget->setObjectName(control.key);
    // The place is worked out with that of the control before, so controls must be added in the
    // order of the layout. m_lastPlace stays in twips and is converted to pixels only for the
    // widget.
    m_lastPlace = pageControlPlace(control, m_lastPlace);
    widget->setGeometry(twipsRect(m_lastPlace.left(), m_lastPlace.top(), m_lastPlace.width(),
                                  m_lastPlace.height()));
    widget->setProperty("tag", control.tag);
    widget->show();
    ++m_counts[control.kind];
    m_lastKey = control.key;
    m_tabIndex.insert(widget, control.tabIndex);
    FormControls.insert(control.key, widget);
    return widget;
}

// Labels first, then the fields and the buttons: a label's access key moves the focus to the
// page's text box, the first control after it that takes the focus.
void frmGeneric::orderTabs()
{
    QList<QWidget *> order = m_tabIndex.keys();
    // The keys of the map come in no useful order, so they are sorted by the tab index of each
    // control.
    std::sort(order.begin(), order.end(),
              [this](QWidget *a, QWidget *b) { return m_tabIndex.value(a) < m_tabIndex.value(b); });
    QWidget *text = nullptr;
    for (QWidget *widget : std::as_const(order)) {
        if (qobject_cast<QLineEdit *>(widget)) {
            text = widget;
            break;
        }
    }
    QWidget *previous = nullptr;
    for (QWidget *widget : std::as_const(order)) {
        // A bordered label has a frame and gets no buddy, as it shows a value and does not name
        // the text box.
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && label->frameShape() == QFrame::NoFrame)
            label->setBuddy(text);
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        // setTabOrder links two widgets at a time, so the chain is built from each focusable
        // control to the next.
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

void frmGeneric::MyCommandClick(QPushButton *button)
{
    // A second press while the first is handled is dropped.
    if (m_busy)
        return;
    m_busy = true;
    // Only the tag's remainder decides what the button does: 65537 % 65536 is 1, the same as a tag
    // of 1. A remainder that is neither Cancel nor OK does nothing.
    const int meaning = button->property("tag").toInt() % TagModulus;
    if (meaning == PageButtonTag::Cancel) {
        reject();
    } else if (meaning == PageButtonTag::OK) {
        QString error;
        const bool done = runPage(error);
        // Events that piled up during the work are handled while m_busy is still set, so a second
        // click on OK among them cannot run the page twice.
        QApplication::processEvents();
        if (done)
            accept();
        else
            ShowMessage(error);
    }
    m_busy = false;
}

// Passes the typed text on unchecked; an empty name is left to the called function to judge. The
// outline pointers are dereferenced only for the folder pages, where PageNew has made sure of
// them.
bool frmGeneric::runPage(QString &errorText)
{
    const auto *text = qobject_cast<QLineEdit *>(
        FormControls.value(m_page == GenericPage::CreateFolder ? u"Folder"_s : u"ToFolder"_s));
    const QString typed = text ? text->text() : QString();
    switch (m_page) {
    case GenericPage::CreateFolder:
        return createFolderNamed(*m_outline, *m_outlineWindow, m_folder, typed, errorText);
    case GenericPage::RenameFolder:
        return renameFolderTo(*m_outline, *m_outlineWindow, m_folder, typed, errorText);
    case GenericPage::RenameWizard:
        return renameWizardTo(m_wizard, typed, errorText);
    default:
        return true;
    }
}

void ShowGenericPage(QWidget *parent, int page, const GenericPageArgument &control,
                     const QVariant &extra)
{
    // The dialog lives on the stack and exec() blocks until it is closed, so it is gone with its
    // controls when this function returns.
    frmGeneric dialog(parent);
    dialog.MyParentForm = parent;
    if (!dialog.PageNew(page, control, extra))
        return;
    CenterForm(parent, &dialog);
    dialog.exec();
}

/*
 * Builds the modal search dialog, runs a catalog search from its controls and acts on the hit
 * selected in the list. The buttons and a double-click go through press(), which holds m_busy
 * while a command runs, shows the message the command returns and then carries out a close asked
 * for meanwhile. The search does not leave the calling thread: its progress callback processes
 * events, so clicks re-enter press() in the middle of runSearch(), with m_search pointing at the
 * search on that function's stack. The close box and Escape join the Close button by way of
 * requestClose().
 */
#include "frmsearch.h"

#include "librarycommands.h"
#include "usagenotes.h"

#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "library/catalogchecks.h"
#include "library/searchsettings.h"
#include "library/wizardsearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString NoSelection = u"No selection has been made."_s;
const QString NoSearchString = u"No search string has been entered."_s;
// The first button carries these two captions in turn. What a press of it does depends on m_busy
// and m_search, not on the caption.
const QString SearchCaption = u"&Search"_s;
const QString CancelCaption = u"&Cancel"_s;

// What Close lets happen before the window goes, so that a search still running sees its
// cancel flag.
constexpr int ClosingEventRounds = 30;

// Item data of the hits beside their text.
constexpr int WizardKeyRole = Qt::UserRole;
constexpr int WizardNameRole = Qt::UserRole + 1;

QLabel *borderedLabel(const QString &text, QWidget *parent, const QString &name, QRect where)
{
    auto *label = place(new QLabel(text, parent), name, where);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

frmSearch::frmSearch(WizardHandOverRef handOver, QWidget *parent)
    : QDialog(parent)
    , m_handOver(std::move(handOver))
{
    setObjectName(u"frmSearch"_s);
    setWindowTitle(u"Glyphmill Search"_s);
    setFont(designFont());
    setModal(true);
    setSizeGripEnabled(true);
    // The size has to be set before buildControls(), which takes the resize margins from it.
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    buildControls();
    setHelpContext(this, LibraryHelp::FindWizard);
    installHelpKey(this);
}

frmSearch::~frmSearch() = default;

void frmSearch::buildControls()
{
    m_text = place(new QLineEdit(this), u"txtSearch"_s, twipsRect(1440, 120, 4950, 315));
    placeLabel(u"Search &For:"_s, this, u"lblSearch"_s, twipsRect(120, 165, 1260, 255), m_text);
    m_currentDir
        = borderedLabel(QString(), this, u"lCurrentDir"_s, twipsRect(1440, 540, 4950, 315));
    place(new QLabel(u"Current Folder"_s, this), u"lblCurrentDir"_s,
          twipsRect(120, 585, 1260, 255));

    // The order of both caption lists is the order of the indexes that load() and runSearch() use.
    const QString scopes[]
        = {u"&Current Folder Only"_s, u"Current Folder and Su&bFolders"_s, u"Entire &Database"_s};
    const QString fields[] = {u"Wizard &Text"_s, u"&Usage Notes"_s, u"Wi&zard Name"_s};
    auto *scope
        = place(new QGroupBox(u"Sco&pe"_s, this), u"fraScope"_s, twipsRect(120, 960, 3060, 1095));
    auto *lookIn = place(new QGroupBox(u"&Look In"_s, this), u"fraLookIn"_s,
                         twipsRect(3300, 960, 3090, 1095));
    for (int i = 0; i < 3; ++i) {
        // The group box is the parent, so each set of three buttons is exclusive on its own. The
        // rows lie at 255, 510 and 765 twips.
        m_scope[i] = place(new QRadioButton(scopes[i], scope), u"optScope(%1)"_s.arg(i),
                           twipsRect(120, 255 + 255 * i, 2820, 255));
        m_lookIn[i] = place(new QRadioButton(fields[i], lookIn), u"optLookIn(%1)"_s.arg(i),
                            twipsRect(120, 255 + 255 * i, 2850, 255));
    }
    m_scope[0]->setChecked(true);
    m_lookIn[0]->setChecked(true);

    m_matchCase = place(new QCheckBox(u"&Match Case"_s, this), u"chkMatchCase"_s,
                        twipsRect(120, 2190, 1380, 255));
    place(new QLabel(u"Found / Searched:"_s, this), u"lblFound"_s,
          twipsRect(1560, 2190, 1380, 255));
    m_counts = borderedLabel(u"0 "_s, this, u"lSearch"_s, twipsRect(2940, 2160, 1080, 285));
    m_counts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_results = place(new QGroupBox(u"&Results"_s, this), u"gResults"_s,
                      twipsRect(120, 2580, 6270, 2475));
    m_list = place(new QListWidget(m_results), u"lResults"_s, twipsRect(120, 720, 6030, 1635));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { press(Execute); });

    // The order follows the Action enum, because the loop index is cast to Action in the click
    // handler: index 2 is Open. The last three rectangles are relative to the results frame.
    const struct
    {
        QString caption;
        QWidget *parent;
        QRect where;
    } actions[] = {
        {SearchCaption, this, twipsRect(4140, 2100, 1095, 375)},
        {u"Close"_s, this, twipsRect(5295, 2100, 1095, 375)},
        {u"&Open"_s, m_results, twipsRect(120, 270, 1095, 345)},
        {u"&Execute"_s, m_results, twipsRect(1320, 270, 1095, 345)},
        {u"&Notes"_s, m_results, twipsRect(2520, 270, 1095, 345)},
    };
    for (int i = 0; i < 5; ++i) {
        m_action[i] = place(new QPushButton(actions[i].caption, actions[i].parent),
                            u"cmdAction(%1)"_s.arg(i), actions[i].where);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press
        // the one with the focus. With this off, Enter goes to the default button, Search.
        m_action[i]->setAutoDefault(false);
        connect(m_action[i], &QPushButton::clicked, this, [this, i] { press(Action(i)); });
    }
    m_action[Search]->setDefault(true);

    // The margins that resizing keeps, from the design.
    m_listMargin = size() - m_list->size();
    m_frameMargin = size() - m_results->size();
    m_dirMargin = m_results->geometry().right() - m_currentDir->geometry().right();
    setMinimumSize(size() / 2);
}

void frmSearch::showEvent(QShowEvent *event)
{
    // TreeID is set after construction, so loading waits for the first show. Later show events, as
    // after a restore, must not overwrite what the user typed.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(event);
}

void frmSearch::load()
{
    setMousePointer(MousePointer::Default);
    const SearchSettings remembered = readSearchSettings();
    m_text->setText(remembered.FindString);
    m_text->selectAll();
    m_text->setFocus();
    m_matchCase->setChecked(remembered.CaseSensitive);
    // The enum values serve as indexes here, so they must stay 0 to 2 in the order of the
    // captions.
    m_scope[int(remembered.Scope)]->setChecked(true);
    m_lookIn[int(remembered.LookIn)]->setChecked(true);
    QString path;
    QString ignored;
    if (DBFolderPath(ignored, path, TreeID, false))
        m_currentDir->setText(path);
    CenterForm(nullptr, this);
}

void frmSearch::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!isMinimized())
        keepMargins();
}

void frmSearch::keepMargins()
{
    // A window of 442 pixels with a frame of 418 gives a margin of 24, so at 500 the frame becomes
    // 476. A negative difference counts as 0.
    const QSize frame = (size() - m_frameMargin).expandedTo(QSize(0, 0));
    m_results->resize(frame);
    m_list->resize((size() - m_listMargin).expandedTo(QSize(0, 0)));
    // Needs the frame's new width, so it comes after the resize above. right() is the last pixel
    // inside, hence the + 1: a right edge of 425, a margin of 0 and an x of 96 give 330. The
    // search text starts at the same x and takes the same width.
    const int dirWidth
        = std::max(0, m_results->geometry().right() - m_dirMargin - m_currentDir->x() + 1);
    m_currentDir->resize(dirWidth, m_currentDir->height());
    m_text->resize(dirWidth, m_text->height());
}

// Commands process events, so this can be entered again before it returns. The inner call ends at
// the m_busy test, and the outer one alone resets the state.
void frmSearch::press(Action action)
{
    if (m_busy) {
        // While a command of the window runs, only Cancel acts; Close asks for the window to
        // go when the command has ended, as its close box does.
        if (action == Search && m_search)
            m_search->cancel();
        else if (action == Close)
            requestClose();
        return;
    }
    m_busy = true;
    // The dialog may be deleted while events are processed; the pointer is null then, and the
    // members below are left alone.
    const QPointer<frmSearch> self(this);
    setCursor(Qt::WaitCursor);
    QString message;
    switch (action) {
    case Search:
        message = runSearch();
        break;
    case Close:
        closeWindow();
        break;
    case Open:
    case Execute:
    case Notes:
        message = actOnHit(action);
        break;
    }
    if (!message.isEmpty())
        ShowMessage(message);
    setMousePointer(MousePointer::Default);
    // Clicks queued during the command are delivered while m_busy is still set, so they start no
    // second command.
    QApplication::processEvents();
    if (!self)
        return;
    m_busy = false;
    if (!m_closed)
        unsetCursor();
    // Carries out a close noted by requestClose(), now that runSearch() has returned and its
    // search object is gone. After the Close command m_closed is set, and nothing is closed twice.
    if (m_closeRequested && !m_closed)
        closeWindow();
}

QString frmSearch::runSearch()
{
    const QString text = m_text->text();
    const SearchField field = m_lookIn[0]->isChecked()   ? SearchField::WizardText
                              : m_lookIn[1]->isChecked() ? SearchField::UsageNotes
                                                         : SearchField::WizardName;
    const SearchScope scope = m_scope[0]->isChecked()   ? SearchScope::CurrentFolderOnly
                              : m_scope[1]->isChecked() ? SearchScope::FolderAndSubfolders
                                                        : SearchScope::EntireDatabase;
    const qint32 start = searchStartFolder(scope, TreeID);
    QString path;
    QString pathError;
    DBFolderPath(pathError, path, start, false); // a folder gone shows when the search starts
    m_currentDir->setText(path);

    WizardSearch::Options options;
    options.caseSensitive = m_matchCase->isChecked();
    options.text = heldSearchText(text, options.caseSensitive);
    options.includeSubfolders = searchesSubfolders(scope);
    options.field = field;
    saveSearchSettings({options.text, options.caseSensitive, scope, field});
    m_list->clear();
    // Tested on the text as heldSearchText() returns it, after saving and clearing: an empty
    // search is remembered too, and removes the earlier hits.
    if (options.text.isEmpty())
        return NoSearchString;

    WizardSearch search(
        options,
        [this](const SearchHit &hit) {
            // Giving the list as parent appends the item at once, so the next showCounts()
            // includes it.
            auto *item = new QListWidgetItem(hit.path, m_list);
            item->setData(WizardKeyRole, hit.wizardId);
            item->setData(WizardNameRole, hit.name);
        },
        [this, &search] {
            showCounts(search.searchedCount());
            // Lets a click on Cancel or Close in while the search runs; both reach the search
            // through m_search.
            QApplication::processEvents();
        });
    // Points at a local object, so it is reset as soon as DBSearchTree() returns.
    m_search = &search;
    showCounts(0);
    m_action[Search]->setText(CancelCaption);
    setMousePointer(MousePointer::Hourglass);
    QString error;
    const bool ended = search.DBSearchTree(start, path, error);
    m_search = nullptr;
    showCounts(search.searchedCount());
    m_action[Search]->setText(SearchCaption);
    return ended ? QString() : error;
}

void frmSearch::showCounts(int searched)
{
    // Kept so that actOnHit() can redraw the line after removing a hit: 3 found of 40 becomes 2 of
    // 40.
    m_searched = searched;
    m_counts->setText(searchCountText(m_list->count(), searched));
}

QString frmSearch::actOnHit(Action action)
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return NoSelection;
    QListWidgetItem *item = selected.first();
    const qint32 wizardId = item->data(WizardKeyRole).toInt();
    QString error;
    // The list may be older than the catalog, so the stored key and name are checked before the
    // hit is used.
    if (!wizardStillThere(wizardId, item->data(WizardNameRole).toString(), error)) {
        // Deleting a list item also takes it out of its list, so the count shown next is one
        // lower.
        delete item; // another program deleted it: the hit names nothing now
        showCounts(m_searched);
        return error;
    }
    // Open and Execute share one call and differ only in its flag, true for Open.
    bool ok = true;
    if (action == Notes)
        ok = showUsageNotes(this, wizardId, error);
    else
        ok = handOverWizard(m_handOver.get(), action == Open, wizardId, error);
    return ok ? QString() : error;
}

void frmSearch::requestClose()
{
    if (m_closed)
        return;
    // Going through press() sets m_busy first, so clicks delivered during the event rounds of
    // closeWindow() start nothing.
    if (!m_busy) {
        press(Close);
        return;
    }
    // A running search stops between two wizards; the window goes when the command has ended.
    if (m_search)
        m_search->cancel();
    m_closeRequested = true;
}

void frmSearch::closeWindow()
{
    if (m_search)
        m_search->cancel();
    for (int i = 0; i < ClosingEventRounds; ++i)
        QApplication::processEvents();
    // Set before the dialog ends, so that closeEvent() accepts a close event that follows instead
    // of asking again.
    m_closed = true;
    // The base version is named because the override would only lead back to requestClose().
    QDialog::reject();
}

void frmSearch::reject()
{
    requestClose();
}

void frmSearch::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        QDialog::closeEvent(event);
        return;
    }
    // Refused even when the window can go at once, since closeWindow() ends the dialog itself.
    event->ignore();
    requestClose();
}

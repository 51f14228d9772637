/*
 * Builds the library window, loads its catalog and settings once, lays out its panes, and stores
 * its place and list font when it closes. The constructor makes the controls, while settings,
 * metrics and folders wait for load(), which the first showing runs. Resizes and state changes
 * pass through windowResized to FormReDraw, which a released splitter calls directly. FormReDraw
 * takes its sizes from the client area, the splitter and m_settings, and copies the normal place
 * back there, so m_settings is ready for saving. Settings are kept in twips and widget geometry in
 * pixels, so values are converted at each crossing.
 */
#include "frmlibrary.h"

#include "frmlibrary_p.h"
#include "headingpanel.h"
#include "librarycommands.h"
#include "librarymenus.h"
#include "librarytoolbar.h"
#include "partitionbar.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/favorites.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "core/ui/twips.h"
#include "core/ui/windowplace.h"
#include "library/libraryprocess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Design places and sizes, in twips.
constexpr int FrameLeft = 60;
constexpr int FrameHeight = 585;
// The toolbar is a child of the client area and not of the frame, so FormReDraw adds FrameLeft: 60
// + 120 puts it at 180 twips.
constexpr int ToolbarLeft = 120; // within the frame
constexpr int ToolbarTop = 180;
constexpr int PaneLeft = 60;
constexpr int PartitionWidth = 60;
constexpr int HeadingHeight = 270;
constexpr int StatusHeight = 255;
constexpr int BottomMargin = 60;

QColor designGrey()
{
    return QColor(0xc0, 0xc0, 0xc0);
}

} // namespace

frmLibrary::frmLibrary(WizardHandOverRef handOver, QWidget *parent)
    : QMainWindow(parent)
    , m_handOver(std::move(handOver))
{
    setObjectName(u"frmLibrary"_s);
    // Closing also destroys the window; closeEvent takes this attribute off again while a command
    // is still running.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(libraryTitle());
    setFont(designFont());
    m_panes = std::make_unique<Panes>(*this);
    buildControls();
    setUpPanes();
    setUpDragging();
    m_menus = std::make_unique<LibraryMenus>(this, [this](int id) { MenuClick(id); });
    // Walks the menu numbers from File to Help, so those values must stay contiguous. Each menu is
    // adjusted just before it shows, which spares other code from updating it whenever the
    // selection changes.
    for (int m = LibraryMenus::File; m <= LibraryMenus::Help; ++m) {
        QMenu *menu = m_menus->menu(LibraryMenus::Menu(m));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuOpening(menu); });
    }
    connect(m_menus->menu(LibraryMenus::Popup), &QMenu::triggered, this,
            [this] { m_toolbar->timer()->stop(); });
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
}

// Defined here because the header only declares Panes and LibraryMenus, and unique_ptr needs the
// complete types to delete them.
frmLibrary::~frmLibrary() = default;

// The places given here are design values. FormReDraw later reads each control's current geometry
// and replaces one axis at a time, so every control needs a valid rectangle from the start.
void frmLibrary::buildControls()
{
    m_area = new QWidget(this);
    m_area->setObjectName(u"LibraryArea"_s);
    setCentralWidget(m_area);
    // The layout follows the client area's own resize, because the area gets its size after the
    // window does.
    m_area->installEventFilter(this);

    // The height given here is kept: FormReDraw moves the frame and sets its width, but leaves its
    // height alone.
    m_toolFrame = place(new QFrame(m_area), u"frmToolBar"_s, twipsRect(FrameLeft, 0, 7740, 585));
    m_toolFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_toolbar = new Toolbar(m_area);
    QPalette grey = m_toolbar->palette();
    grey.setColor(QPalette::Window, designGrey());
    m_toolbar->setPalette(grey);
    m_toolbar->balloon()->setWordWrap(false);
    m_toolbar->balloon()->setFont(designFont());
    m_toolbar->setPictures(libraryToolbarPictures());
    m_toolbar->setButtons(libraryToolbarButtons());
    connect(m_toolbar, &Toolbar::buttonClicked, this, &frmLibrary::toolbarClicked);

    m_marker = new QLabel(u"-->"_s, m_area);
    m_marker->setObjectName(u"Marker"_s);
    m_marker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_marker->font();
    bold.setBold(true);
    m_marker->setFont(bold);
    m_marker->hide();

    m_heading[0] = place(new HeadingPanel(u"All Folders"_s, m_area), u"lHeading(1)"_s,
                         twipsRect(PaneLeft, 600, 3570, HeadingHeight));
    m_heading[1] = place(new HeadingPanel(u"Contents of..."_s, m_area), u"lHeading(2)"_s,
                         twipsRect(3735, 600, 4050, HeadingHeight));
    m_columnHeading[0] = place(new HeadingPanel(u"Name"_s, m_area), u"lrHeading(1)"_s,
                               twipsRect(3735, 900, 1845, HeadingHeight));
    m_columnHeading[1] = place(new HeadingPanel(u"Description"_s, m_area), u"lrHeading(2)"_s,
                               twipsRect(5580, 900, 2205, HeadingHeight));
    // While a command runs the headings change neither the pane nor the order, as the panes'
    // own presses do not.
    connect(m_heading[0], &HeadingPanel::clicked, this, [this] {
        if (libraryProcess().CommandRunning)
            return;
        OutLineHasFocus();
        m_outline->setFocus(Qt::OtherFocusReason);
    });
    connect(m_heading[1], &HeadingPanel::clicked, this, [this] {
        if (libraryProcess().CommandRunning)
            return;
        ListBoxHasFocus();
        m_list->setFocus(Qt::OtherFocusReason);
    });
    // A press chooses the sort order and the release carries it out. The column is captured by
    // value because the loop variable is gone when the signals arrive.
    for (int column = 0; column < 2; ++column) {
        m_columnHeading[column]->setPressable(true);
        connect(m_columnHeading[column], &HeadingPanel::pressed, this,
                [this, column] { headingPressed(column); });
        connect(m_columnHeading[column], &HeadingPanel::released, this,
                &frmLibrary::headingReleased);
    }

    m_outline = place(new QTreeView(m_area), u"MyOutline"_s, twipsRect(PaneLeft, 900, 3615, 3465));
    m_list = place(new QTreeView(m_area), u"MyList"_s, twipsRect(3735, 1185, 4050, 3180));
    m_partition = place(new PartitionBar(m_area), u"tPartition"_s,
                        twipsRect(LibrarySettings::DesignSplit, 600, PartitionWidth, 3765));
    // Passed as a function so that the limits come from the area width and least pane width at the
    // time of asking; the settings have not been loaded yet at this point.
    m_partition->setLimits([this] { return partitionLimits(m_area->width()); });
    connect(m_partition, &PartitionBar::released, this, [this] { FormReDraw(2); });

    m_status
        = place(new QLabel(m_area), u"StatusBar"_s, twipsRect(PaneLeft, 4395, 7710, StatusHeight));
    m_status->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_status->setFont(designFont());
    m_status->setIndent(3);
}

// ---- Loading and closing ------------------------------------------------------------------

bool frmLibrary::load()
{
    // A later call does not load again but repeats the outcome of the first.
    if (m_loaded)
        return !m_loadFailed;
    // Set before any work, because the messages and dialogs below let events run and a second
    // entry must not start another load.
    m_loaded = true;
    setWindowTitle(libraryTitle());
    // Failure is assumed until the last step, so each early return leaves it set. closeEvent then
    // stores no settings, and an activation of the window closes it.
    m_loadFailed = true;
    m_loading = true;

    AppInit();
    QString error;
    if (!DBInit(error)) {
        ShowMessage(error);
        endProgram();
        return false;
    }
    bool catalogChosen = false;
    {
        // A catalog that cannot be opened lets the user choose another first.
        QString loginError;
        // This login is only a trial: it is logged out at once, whatever its outcome.
        const bool loggedIn = DBLogin(loginError);
        DBLogout(loginError);
        if (!loggedIn) {
            // MenuClick returns nothing, so a changed database name is what shows that the user
            // chose another catalog. If the name is unchanged, loading goes on with the stored
            // folder and wizard.
            const QString before = dbDatabaseName();
            MenuClick(LibraryCommand::Database);
            catalogChosen = dbDatabaseName() != before;
        }
    }

    loadPictures();
    WhoOwnsFocus = 1;
    // The least pane width and the right margin come with the settings, from the design.
    LoadLibrarySettings();
    // This must follow LoadLibrarySettings, which replaces m_settings as a whole and would bring
    // the old keys back.
    if (catalogChosen) {
        // The folder and wizard kept were the other catalog's: their keys name nothing, or
        // something else, in this one.
        m_settings.TreeID = 0;
        m_settings.WizardID = 0;
    }
    // The order matters: the metrics need the list font just loaded, and FormReDraw needs both the
    // metrics and the splitter position that placeFromSettings sets.
    computeScreenMetrics(m_listFont, style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    placeFromSettings();
    FormReDraw(3);
    if (m_settings.WizardID != 0)
        libraryProcess().SelectedWizardIDs = {m_settings.WizardID};

    if (!rebuildOutline(m_settings.TreeID, error)) {
        ShowMessage(error);
        endProgram();
        return false;
    }
    DBUpdateTreeList();
    // Cleared before the window may be maximised, since windowResized ignores the resulting resize
    // and state change while this is set.
    m_loading = false;
    // A minimised state is never stored; one that is found opens the window normally.
    if (m_settings.FormWindowState == FormWindowState::Maximised)
        setWindowState(Qt::WindowMaximized);
    StatusCountText();
    applyMenuRules();
    m_loadFailed = false;
    return true;
}

void frmLibrary::endProgram()
{
    Q_EMIT programEnding();
}

void frmLibrary::showEvent(QShowEvent *event)
{
    // load() runs inside the first show event, so the window has its place and contents before it
    // appears. On failure the close is queued, because the window is still in the middle of being
    // shown.
    if (!m_loaded && !load()) {
        // The program ends; nothing of the window is shown.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    QMainWindow::showEvent(event);
}

void frmLibrary::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Emitting after close() works because Qt deletes a window with WA_DeleteOnClose later, from
    // the event loop, and not inside close().
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded && m_loadFailed) {
        close();
        endProgram();
    }
    if (event->type() == QEvent::WindowStateChange)
        windowResized();
}

void frmLibrary::closeEvent(QCloseEvent *event)
{
    // Runs once, and only for a window that loaded completely; otherwise half-read settings would
    // replace the stored ones.
    if (!m_closed && m_loaded && !m_loadFailed) {
        m_closed = true;
        m_toolbar->timer()->stop();
        PublishFavorites();
        // The window goes either way; the user learns that the next start will not show it so.
        if (!SaveLibrarySettings())
            ShowMessage(closingSettingsMessage());
        libraryProcess().VBInstance = nullptr;
    }
    QMainWindow::closeEvent(event);
    // Qt looks at WA_DeleteOnClose after this handler returns, so removing it here keeps the
    // object alive. m_deleteWhenIdle records that the deletion is still owed.
    if (event->isAccepted() && m_actionDepth > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
        // Closed while a command runs: the command still uses the window.
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_deleteWhenIdle = true;
    }
}

void frmLibrary::LoadLibrarySettings()
{
    const qint16 state = isMaximized() ? FormWindowState::Maximised : FormWindowState::Normal;
    m_settings = readLibrarySettings(state);
    // Each font key applies by itself; the design font keeps what cannot be applied.
    QFont font = designFont(9.75);
    if (!m_settings.FontName.trimmed().isEmpty())
        font.setFamily(m_settings.FontName);
    font.setBold(m_settings.FontBold);
    font.setItalic(m_settings.FontItalic);
    // A size outside the range leaves the one from designFont: with 0 stored the font keeps it,
    // with 12 stored it becomes 12 points.
    if (m_settings.FontSize > 0 && m_settings.FontSize < 1000)
        font.setPointSizeF(m_settings.FontSize);
    applyListFont(font);
}

void frmLibrary::applyListFont(const QFont &font)
{
    m_listFont = font;
    m_list->setFont(font);
    // The outline takes the list's font; names are measured in it.
    CopyFont(m_outline, font);
}

bool frmLibrary::SaveLibrarySettings()
{
    qint16 state = FormWindowState::Normal;
    // Tested first because a window minimised from the maximised state carries both flags. Full
    // screen is stored as maximised.
    if (isMinimized())
        state = FormWindowState::Minimised;
    else if (isMaximized() || isFullScreen())
        state = FormWindowState::Maximised;
    m_settings.FormWindowState = state;
    // When the window is not in its normal state, the place last copied by FormReDraw stands, so
    // the next start still knows the normal size.
    if (hasNormalPlace())
        copyNormalPlace();
    m_settings.FontName = m_listFont.family();
    m_settings.FontBold = m_listFont.bold();
    m_settings.FontItalic = m_listFont.italic();
    m_settings.FontSize = m_listFont.pointSizeF();
    return writeLibrarySettings(m_settings, state);
}

void frmLibrary::placeFromSettings()
{
    placeWindowOnScreen(
        this, QRect(twipsToPixels(m_settings.FormLeft), twipsToPixels(m_settings.FormTop),
                    twipsToPixels(m_settings.FormWidth), twipsToPixels(m_settings.FormHeight)));
    // The client area is as wide as the window; it takes its size only when it is laid out.
    m_partition->move(splitWithin(m_settings.FormSplit, width()), m_partition->y());
}

int frmLibrary::splitWithin(int split, int areaWidth) const
{
    // Either pane keeps at least the least pane width; a window too narrow for both keeps the
    // left one.
    const auto [least, greatest] = partitionLimits(areaWidth);
    // The outer max lets the left pane win when the limits cross, a case std::clamp does not
    // allow. With least 67 and an area of 100 pixels, greatest is 33, and a split at 50 becomes 33
    // and then 67.
    return std::max(least, std::min(twipsToPixels(split), greatest));
}

// ---- Layout ---------------------------------------------------------------------------------

bool frmLibrary::isNormalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void frmLibrary::copyNormalPlace()
{
    m_settings.FormWidth = pixelsToTwips(width());
    m_settings.FormHeight = pixelsToTwips(height());
    m_settings.FormLeft = pixelsToTwips(x());
    m_settings.FormTop = pixelsToTwips(y());
    // Copied only in the normal state, so a splitter moved while maximised leaves this value alone
    // and windowResized can go back to it.
    m_settings.FormSplit = pixelsToTwips(m_partition->x());
}

// Rounds up so that a pane never falls below the minimum. If a pixel were 15 twips, 1000 twips
// would give 1014 / 15 = 67 pixels, where plain division gives 66, or 990 twips. In a narrow area
// the second value can be smaller than the first, so callers apply the least last.
std::pair<int, int> frmLibrary::partitionLimits(int areaWidth) const
{
    // Whole pixels no nearer to either side than the least pane width.
    const int least = (m_settings.minPaneWidth + TwipsPerPixel - 1) / TwipsPerPixel;
    return {least, areaWidth - least};
}

// Bit 1 sets tops and heights, bit 2 lefts and widths; each keeps the other axis as it finds it.
// The splitter's x is an input here and is never changed.
void frmLibrary::FormReDraw(int DispOption)
{
    const ScreenMetrics &metrics = screenMetrics();
    auto setRect = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(twipsRect(left, top, std::max(0, width), std::max(0, height)));
    };
    if (DispOption & 1) {
        m_marker->resize(m_marker->width(), twipsToPixels(metrics.RowHeight));
        m_toolbar->resize(m_toolbar->sizeHint().width(), twipsToPixels(metrics.ToolbarHeight));
        int available = pixelsToTwips(m_area->height()) - BottomMargin;
        int top = 0;
        if (m_settings.ShowToolBar) {
            available -= FrameHeight;
            m_toolFrame->show();
            m_toolbar->show();
            top = FrameHeight;
        } else {
            m_toolFrame->hide();
            m_toolbar->hide();
            m_toolbar->balloon()->hide();
        }
        const int paneTop = top + HeadingHeight;
        if (m_settings.ShowStatusBar) {
            available -= StatusHeight;
            m_status->show();
        } else {
            m_status->hide();
        }
        // With both bars shown and an area 4710 twips high, available is 4710 - 60 - 585 - 255 =
        // 3810 and the outline gets 3540. It starts at 855 and ends at 4395, where the status line
        // begins, leaving 60 below that.
        const int outlineHeight = available - HeadingHeight;
        const auto place = [&](QWidget *w, int y, int height) {
            const QRect r = w->geometry();
            setRect(w, pixelsToTwips(r.x()), y, pixelsToTwips(r.width()), height);
        };
        place(m_heading[0], top, HeadingHeight);
        place(m_heading[1], top, HeadingHeight);
        place(m_partition, top, outlineHeight + HeadingHeight);
        place(m_outline, paneTop, outlineHeight);
        place(m_columnHeading[0], paneTop, HeadingHeight);
        place(m_columnHeading[1], paneTop, HeadingHeight);
        // The column headings sit between the pane heading and the list, so the list starts one
        // heading lower and is one heading shorter; both panes end level.
        place(m_list, paneTop + HeadingHeight, outlineHeight - HeadingHeight);
        place(m_status, paneTop + std::max(0, outlineHeight), StatusHeight);
        m_toolFrame->move(twipsToPixels(FrameLeft), 0);
        m_toolbar->move(twipsToPixels(FrameLeft + ToolbarLeft), twipsToPixels(ToolbarTop));
    }
    if (DispOption & 2) {
        const int windowWidth = pixelsToTwips(m_area->width());
        const int split = pixelsToTwips(m_partition->x());
        const int listLeft = split + PartitionWidth;
        // With an area of 7845 twips, a split at 3675 and a right margin of 60, the list starts at
        // 3735 and is 7845 - 60 - 3735 = 4050 wide. A MaxNameWidth of 1845 leaves 2205 for the
        // description.
        const int listWidth = windowWidth - m_settings.rightMargin - listLeft;
        const auto place = [&](QWidget *w, int x, int width) {
            const QRect r = w->geometry();
            setRect(w, x, pixelsToTwips(r.y()), width, pixelsToTwips(r.height()));
        };
        place(m_outline, PaneLeft, split - PaneLeft);
        place(m_list, listLeft, listWidth);
        place(m_heading[0], PaneLeft, split - PaneLeft);
        place(m_heading[1], listLeft, listWidth);
        place(m_columnHeading[0], listLeft, MaxNameWidth);
        place(m_columnHeading[1], listLeft + MaxNameWidth, listWidth - MaxNameWidth);
        const int frameWidth = windowWidth - m_settings.rightMargin - FrameLeft;
        place(m_toolFrame, FrameLeft, frameWidth);
        place(m_status, PaneLeft, frameWidth);
        // The column gets the same width as its heading above, so the two stay aligned.
        m_list->setColumnWidth(MyList::NameColumn, twipsToPixels(MaxNameWidth));
    }
    // The frame and the toolbar are siblings that overlap, so the frame must lie underneath or it
    // would cover the buttons.
    m_toolFrame->lower();
    if (hasNormalPlace())
        copyNormalPlace();
}

bool frmLibrary::hasNormalPlace() const
{
    // A window coming back from maximised may report the normal state while it still has the
    // maximised size.
    return isNormalState() && size() != m_maximisedSize;
}

void frmLibrary::windowResized()
{
    if (m_loading || !m_loaded)
        return;
    // Remembered before FormReDraw runs, because hasNormalPlace compares against it. Until the
    // first maximising it is an invalid size that no window matches.
    if (isMaximized())
        m_maximisedSize = size();
    const int areaWidth = m_area->width();
    const int split = m_partition->x();
    // Suppose the splitter was at 3675, was moved to 9000 while maximised, and the area is now
    // 7845 wide with a least pane of 1000. Since 9000 exceeds 6845, it returns to 3675. A position
    // that still fits is left where it is.
    if (isNormalState()
        && pixelsToTwips(split) > pixelsToTwips(areaWidth) - m_settings.minPaneWidth) {
        // A splitter moved while the window was maximised returns to its place, as far as the
        // window leaves room for the list.
        m_partition->move(splitWithin(m_settings.FormSplit, areaWidth), m_partition->y());
    } else if (const auto [least, greatest] = partitionLimits(areaWidth);
               split < least || split > greatest) {
        m_partition->move(std::max(least, std::min(split, greatest)), m_partition->y());
    }
    // A minimised window gives no useful area size, so the last layout is kept.
    if (!isMinimized())
        FormReDraw(3);
}

bool frmLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        // Returning false lets the area still handle its own resize.
        windowResized();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // Every key stops the tip.
        m_toolbar->timer()->stop();
        m_toolbar->balloon()->hide();
    }
    // Dragging is asked first; paneEvent sees only the events that dragEvent did not take.
    if (dragEvent(watched, event) || paneEvent(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// ---- Menus, toolbar, headings ---------------------------------------------------------------

void frmLibrary::menuOpening(QMenu *menu)
{
    m_toolbar->timer()->stop();
    m_commandContext = WhoOwnsFocus;
    LibraryMenuState state = menuState();
    state.showToolBar = m_settings.ShowToolBar;
    state.showStatusBar = m_settings.ShowStatusBar;
    if (menu == m_menus->menu(LibraryMenus::File))
        m_menus->adjustFile(state);
    else if (menu == m_menus->menu(LibraryMenus::Edit))
        m_menus->adjustEdit(state);
    else if (menu == m_menus->menu(LibraryMenus::View))
        m_menus->adjustView(state);
    else if (menu == m_menus->menu(LibraryMenus::Folder))
        m_menus->adjustFolder(state);
    else if (menu == m_menus->menu(LibraryMenus::Help))
        QDir::setCurrent(appFolder()); // the help and read-me files are found from there
}

void frmLibrary::toolbarClicked(int index)
{
    m_toolbar->balloon()->hide();
    // The same button can stand for different commands depending on the active pane; 0 means it
    // has none there.
    const int command = libraryToolbarCommand(index, WhoOwnsFocus == 2);
    if (command == 0)
        return;
    m_commandContext = WhoOwnsFocus;
    // The command may run its own event loop, in which the window can be closed or deleted. The
    // pointer must therefore be tested before m_closed or the toolbar is touched.
    const QPointer<frmLibrary> self(this);
    MenuClick(command);
    if (self && !m_closed)
        m_toolbar->update();
}

void frmLibrary::headingPressed(int column)
{
    // Remembers whether this press was accepted, so a press made during a command does not sort
    // even if the command has ended by the release.
    m_sortHeadingHeld = !libraryProcess().CommandRunning;
    if (!m_sortHeadingHeld)
        return;
    ListBoxHasFocus();
    m_settings.SortMethod = column == 0 ? SortByName : SortByDescription;
}

// The flag is cleared before MenuClick runs, so another release arriving during the sort does
// nothing. The sort method chosen at the press serves directly as the menu command number.
void frmLibrary::headingReleased()
{
    // Only a press that was taken sorts.
    if (std::exchange(m_sortHeadingHeld, false))
        MenuClick(m_settings.SortMethod);
}

// With the list active this counts its selected rows, otherwise all the rows it holds, so it has
// to run after the list is filled or the active pane changes.
void frmLibrary::StatusCountText()
{
    if (WhoOwnsFocus == 2)
        m_status->setText(QString::number(listSelectedRows().size()) + u" wizard(s) selected."_s);
    else
        m_status->setText(u"Folder contains "_s + QString::number(m_panes->list.rowCount())
                          + u" wizard(s)."_s);
}

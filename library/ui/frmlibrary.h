#pragma once

#include "library/librarydrag.h"
#include "library/librarysettings.h"
#include "library/wizardhandover.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class HeadingPanel;
class LibraryMenus;
class MyList;
class MyOutline;
struct LibraryMenuState;
class PartitionBar;
class QAbstractItemView;
class QFrame;
class QLabel;
class QDrag;
class QMenu;
class QMimeData;
class QModelIndex;
class QMouseEvent;
class QPixmap;
class QTimer;
class QTreeView;
class Toolbar;

// The library window: the outline of the catalog's folders on the left, the wizards of the
// current folder on the right, a toolbar above and a status line below. Every command of its
// menus, pop-up menus, toolbar and keys goes through MenuClick.
class frmLibrary : public QMainWindow
{
    Q_OBJECT

public:
    // How a command ended: done, or with a message (shown once, at its end).
    struct CommandResult
    {
        QString message;
    };

    explicit frmLibrary(WizardHandOverRef handOver = nullptr, QWidget *parent = nullptr);
    ~frmLibrary() override;

    // Public members the commands of the window use.
    qint16 MaxNameWidth = 0; // twips: the widest name of the list plus one character
    qint16 NewListIndex = 0; // outline row of the target of a drop or paste
    qint16 WhoOwnsFocus = 1; // 1 the outline is the active pane, 2 the list
    qint32 FocusOutLineIndex = -1;
    // Lays the window out: 1 vertically, 2 horizontally, 3 both.
    void FormReDraw(int DispOption);
    void OutLineHasFocus();
    void ListBoxHasFocus();
    void MenuClick(int MenuID);
    void SetDragIcon(int NewDragIcon);

    // Dragging onto the outline (frmlibrarydrag.cpp). The icon SetDragIcon shows now, 0 before
    // the first; the picture of an icon (101, 102, 201, 202).
    int dragIcon() const { return m_dragIcon; }
    static QPixmap dragPixmap(int icon);
    // The data of a drag that starts in this window.
    QMimeData *dragMimeData(DragOrigin origin) const;
    // A drop of the window's own drag onto outline row `row` (none when out of range): the
    // wizards of the list, or the outline's selected folder, are moved there, or copied.
    void dropOnOutlineRow(int row, bool copy, DragOrigin origin);

    // Loads the window once, as its first showing does; false when loading failed (its message
    // was shown and programEnding emitted).
    bool load();
    bool isLoaded() const { return m_loaded; }
    bool loadFailed() const { return m_loadFailed; }

    // The count text of the status line for the active pane.
    void StatusCountText();
    // Fills the list with the wizards of the current folder, keeping the wizard of `keepRow`
    // (a list row) selected; shows its own message on failure.
    void DBUpdateTreeList(int keepRow = -1);
    void SaveListSelection();
    void RestoreListSelection();
    // 0 when no list row is selected, -1 when several are, otherwise the selected wizard.
    qint32 SingleSelectedWizard() const;
    // The outline's selected row, -1 none; the list's current row, -1 none.
    int selectedOutlineRow() const;
    void selectOutlineRow(int row);
    int listCurrentRow() const;
    QList<int> listSelectedRows() const;
    MyOutline &outlineModel();
    MyList &listModel();
    void LoadLibrarySettings();
    // False when the settings could not all be written.
    bool SaveLibrarySettings();
    // What the user is told when the settings could not be written at New Wizard and at closing.
    static QString newWizardSettingsMessage();
    static QString closingSettingsMessage();

    LibrarySettings &settings() { return m_settings; }
    const LibrarySettings &settings() const { return m_settings; }
    LibraryMenus &menus() { return *m_menus; }
    Toolbar *toolbar() const { return m_toolbar; }
    QTreeView *outline() const { return m_outline; }
    QTreeView *list() const { return m_list; }
    HeadingPanel *heading(int index) const { return m_heading[index - 1]; }             // 1, 2
    HeadingPanel *columnHeading(int index) const { return m_columnHeading[index - 1]; } // 1, 2
    QLabel *statusBar() const { return m_status; }
    PartitionBar *partition() const { return m_partition; }
    // WhoOwnsFocus when the last menu opened or command began from the toolbar; 1 or 2 for
    // the pop-up menus of the outline and the list.
    int commandContext() const { return m_commandContext; }
    // Set for the whole run of MenuClick.
    bool isBusy() const { return m_busy; }
    void setHandOver(WizardHandOverRef handOver) { m_handOver = std::move(handOver); }

    static constexpr int DesignWidth = LibrarySettings::DesignWidth;
    static constexpr int DesignHeight = LibrarySettings::DesignHeight;

Q_SIGNALS:
    // Loading failed, or the window found itself half-loaded when it was activated: the
    // program ends.
    void programEnding();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panes;
    class ActionScope;

    void buildControls();
    void applyListFont(const QFont &font);
    void placeFromSettings();
    void windowResized();
    // Pixels: the least and greatest left edge of the splitter in a client area so wide.
    std::pair<int, int> partitionLimits(int areaWidth) const;
    // Pixels: the place of a splitter at `split` twips, kept within partitionLimits().
    int splitWithin(int split, int areaWidth) const;
    void copyNormalPlace();
    bool isNormalState() const;
    bool hasNormalPlace() const;
    void menuOpening(QMenu *menu);
    void toolbarClicked(int index);
    void headingPressed(int column);
    void headingReleased();
    void endProgram();

    // The commands; each gives its message, or none.
    CommandResult runCommand(int id);
    CommandResult handOverWizard(bool editor, qint32 wizardId);
    // New Wizard: the editor with no wizard, told the folder the list shows
    // (frmlibrarysettings.cpp).
    CommandResult newWizard();
    // The wizard of the list's current row; 0 when the list has no current row.
    qint32 currentListedWizard() const;
    // The same as handOverWizard for a wizard the list shows, which another program may have
    // deleted meanwhile; "You must select a wizard." for any other.
    CommandResult handOverListedWizard(bool editor, qint32 wizardId);
    // False with wizardGoneMessage() when the wizard is no longer in the catalog; the list is
    // filled again then.
    bool wizardStillListed(qint32 wizardId, QString &errorText);
    CommandResult showProperties();
    // The create and rename dialogs (frmlibrarygeneric.cpp).
    CommandResult createFolder();
    CommandResult renameFolder();
    CommandResult renameWizard();
    CommandResult showSearch(); // frmlibrarysearch.cpp
    CommandResult chooseDatabase();
    CommandResult chooseFont();
    CommandResult showReadMe();
    CommandResult showAbout();
    CommandResult cutOrCopy(qint16 operation);
    CommandResult paste();
    CommandResult drop();
    CommandResult deleteSelection();
    CommandResult sortList(int method);
    // Export and Import (frmlibrarytransfer.cpp).
    CommandResult runTransfer(bool import);
    // Refresh: the outline rebuilt, then the outline takes the focus and the list is filled.
    bool refreshOutline(QString &errorText);
    static QString commandStatus(int id);

    // The panes over the outline and list models (frmlibrarypanes.cpp).
    void setUpPanes();
    bool rebuildOutline(qint32 folderId, QString &errorText);
    void outlineClicked();
    void outlineExpanded(const QModelIndex &index, bool expanded);
    void listClicked();
    bool listMousePress(QMouseEvent *event);
    bool outlineMousePress(QMouseEvent *event);
    void showListPopup(const QPoint &globalPosition);
    void showOutlinePopup(const QPoint &globalPosition);
    // The menu key or Shift+F10 in a pane: its pop-up menu.
    void keyboardPopup(bool outline);
    bool paneEvent(QObject *watched, QEvent *event);
    // A row's picture and the tree's arrow beside it (frmlibrarypicture.cpp): the outline row
    // whose picture or arrow lies at `position` of the outline's viewport, else -1; the click
    // on it, which selects the row, expands or collapses it and fills the list.
    int outlinePictureAt(const QPoint &position) const;
    void outlinePictureClicked(int row);
    LibraryMenuState menuState() const;
    void takeFocus(QWidget *pane);
    void applyMenuRules();
    void measureNames();
    void loadPictures();

    // Dragging (frmlibrarydrag.cpp).
    void setUpDragging();
    QString dragToken() const; // tells the window's own drags from others
    bool dragEvent(QObject *watched, QEvent *event);
    bool startDragFrom(QTreeView *pane, const QPoint &position);
    void runDrag(DragOrigin origin);
    bool outlineDragEvent(QEvent *event);
    // The outline row a drag at `position` (viewport pixels) points at (OutlineRowAt with the
    // drag's offset), or -1; `visibleLine` receives its line below the first visible row.
    int outlineRowUnder(const QPoint &position, int *visibleLine = nullptr) const;
    void showMarkerAt(int visibleLine);
    void endDragOver();
    void hoverExpand();

    std::unique_ptr<Panes> m_panes;
    WizardHandOverRef m_handOver;
    LibrarySettings m_settings;
    std::unique_ptr<LibraryMenus> m_menus;
    QWidget *m_area = nullptr; // the window's client area below the menu bar
    QFrame *m_toolFrame = nullptr;
    Toolbar *m_toolbar = nullptr;
    QLabel *m_marker = nullptr;
    PartitionBar *m_partition = nullptr;
    HeadingPanel *m_heading[2] = {};
    HeadingPanel *m_columnHeading[2] = {};
    QTreeView *m_outline = nullptr;
    QTreeView *m_list = nullptr;
    QLabel *m_status = nullptr;
    QFont m_listFont;

    bool m_loaded = false;
    bool m_loading = false;
    bool m_loadFailed = false;
    bool m_exitRequested = false;
    bool m_busy = false;
    bool m_closed = false;
    // Commands and outline actions let events run; a window closed meanwhile is deleted only
    // when the last of them has returned (ActionScope).
    int m_actionDepth = 0;
    bool m_deleteWhenIdle = false;
    int m_commandContext = 1;
    qint32 m_rememberedFolder = 0;  // the outline's folder when the list became active
    qint32 m_focusOutlineKey = 0;   // the folder of FocusOutLineIndex, 0 none
    int m_shiftAnchor = -1;         // the list row Shift+clicks select from
    bool m_dragPending = false;     // a press in a pane that may become a drag
    bool m_sortHeadingHeld = false; // a column heading pressed while no command ran
    QPoint m_pressPosition;
    int m_dragIcon = 0;             // SetDragIcon's current icon
    QPointer<QDrag> m_drag;         // the drag running, if any
    QTimer *m_dragTimer = nullptr;  // refreshes the drag icon for the Ctrl key
    QTimer *m_hoverTimer = nullptr; // expands the folder a drag rests on
    qint32 m_hoverFolder = 0;
    struct PendingDrop
    {
        int row = -1;
        bool copy = false;
        DragOrigin origin = DragOrigin::None;
    } m_pendingDrop; // a drop of the window's own drag, carried out once the drag has ended
    bool m_selectingOutline = false; // the window itself changes the outline's selection
    QSize m_maximisedSize;           // the size the window had when last maximised
};

#include "frmcreatewiz.h"

#include "developmentpictures.h"
#include "livecheckmark.h"
#include "wizardhighlighter.h"

#include "core/aftercall.h"
#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/ui/designform.h"
#include "core/ui/menubarkeys.h"
#include "core/ui/plainmessage.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "core/ui/toolbarlayout.h"
#include "core/ui/twips.h"
#include "core/ui/windowplace.h"
#include "editor/developmentlayout.h"
#include "editor/developmentmenus.h"
#include "editor/developmenttoolbar.h"
#include "editor/editorprocess.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

constexpr int ToolbarLeft = 120;
constexpr int ToolbarTop = 180;
constexpr int ToolbarWidth = 4485;
constexpr int ToolbarHeight = 375;
constexpr int BalloonWidth = 615;
constexpr int TextTop = 600;
constexpr int TextHeight = 3195;
constexpr int StatusTop = 3785;

FormState formState(const QWidget *window)
{
    if (window->isMinimized())
        return FormState::Minimised;
    if (window->isMaximized() || window->isFullScreen())
        return FormState::Maximised;
    return FormState::Normal;
}

QLabel *statusLabel(const QString &text, QWidget *parent, const QString &name, QRect where)
{
    auto *label = place(new QLabel(text, parent), name, where);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFont(designFont());
    return label;
}

} // namespace

frmCreateWiz::frmCreateWiz(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"frmCreateWiz"_s);
    setFont(designFont());
    auto *client = new QWidget(this);
    client->setObjectName(u"ClientArea"_s);
    setCentralWidget(client);
    client->installEventFilter(this);

    m_frame = place(new QFrame(client), u"frmToolBar"_s, twipsRect(0, 0, DesignWidth, FrameHeight));
    m_frame->setFrameStyle(QFrame::NoFrame);
    m_toolbar = new Toolbar(m_frame);
    m_toolbar->setGeometry(twipsRect(ToolbarLeft, ToolbarTop, ToolbarWidth, ToolbarHeight));
    QPalette grey = m_toolbar->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    m_toolbar->setPalette(grey);
    // The frame stands at the client area's top left, so the balloon's place, which the
    // toolbar gives in the frame, holds in the client area too, where nothing clips it.
    QLabel *balloon = m_toolbar->balloon();
    balloon->setParent(client);
    balloon->setFont(designFont());
    balloon->setWordWrap(false);
    balloon->hide();
    connect(m_toolbar, &Toolbar::buttonClicked, this, [this](int index) {
        const qint16 picture = m_toolbar->buttons().value(index - 1).PictureID;
        if (const qint16 command = menuIdForPicture(picture))
            MenuClick(command);
    });

    auto *text = new WizardTextBox(client);
    m_text = place(text, u"txtWizard"_s, twipsRect(0, TextTop, DesignWidth, TextHeight));
    m_status = statusLabel(initialStatusText(), client, u"StatusBar"_s,
                           twipsRect(0, StatusTop, DesignWidth - InsOvrWidth, StatusHeight));
    m_insOvr
        = statusLabel(u"INS"_s, client, u"lblInsOvr"_s,
                      twipsRect(DesignWidth - InsOvrWidth, StatusTop, InsOvrWidth, StatusHeight));
    m_insOvr->setAlignment(Qt::AlignCenter);

    buildMenus();
    // The text area's own keys first go through the typing routines; the window sees every
    // key before them (the filter installed last runs first).
    m_highlighter = new WizardHighlighter(m_text->document());
    m_liveCheck = new LiveCheckMark(this);
    attachEditKeys(m_text, m_insOvr);
    m_text->installEventFilter(this);

    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    move(twipsToPixels(DesignLeft), twipsToPixels(DesignTop));
}

frmCreateWiz::~frmCreateWiz() = default;

void frmCreateWiz::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu"_s);
    for (const DevMenu &heading : developmentMenus()) {
        QMenu *menu = bar->addMenu(heading.caption);
        menu->setObjectName(heading.name);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuOpening(menu); });
        for (const DevMenuItem &item : heading.items) {
            QAction *action
                = item.isSeparator() ? menu->addSeparator() : menu->addAction(item.caption);
            action->setObjectName(u"%1(%2)"_s.arg(heading.itemName).arg(item.menuId));
            action->setData(item.menuId);
            if (!item.shortcut.isEmpty())
                action->setShortcut(QKeySequence::fromString(item.shortcut));
            if (!item.isSeparator()) {
                const qint16 id = item.menuId;
                connect(action, &QAction::triggered, this, [this, id] { MenuClick(id); });
            }
            m_items.insert(item.menuId, action);
        }
    }
    m_items.value(DevCommand::ViewToolbar)->setCheckable(true);
    m_items.value(DevCommand::ViewStatusBar)->setCheckable(true);
    for (qint16 id = DevCommand::RecentSeparator; id < DevCommand::Recent1 + RecentWizardCount;
         ++id)
        m_items.value(id)->setVisible(false);
    // Undo follows what the text area can undo, also between openings of the menu.
    QAction *undo = m_items.value(DevCommand::Undo);
    undo->setEnabled(false);
    connect(m_text, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    // The F1 of the Contents item's caption.
    auto *contents = new QAction(this);
    contents->setObjectName(u"HelpKey"_s);
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, this, [this] { MenuClick(DevCommand::HelpContents); });
    addAction(contents);
    attachMenuBarKeys(bar);

    // The text area's own menu holds the Edit menu's items: they run through MenuClick, with
    // its guards and status texts, and are enabled as the Edit menu enables them.
    QMenu *edit = bar->findChild<QMenu *>(u"mnuEdit"_s);
    m_textMenu = new QMenu(this);
    m_textMenu->setObjectName(u"mnuTextArea"_s);
    m_textMenu->addActions(edit->actions());
    connect(m_textMenu, &QMenu::aboutToShow, this, [this, edit] { menuOpening(edit); });
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_textMenu->popup(m_text->viewport()->mapToGlobal(at)); });
}

QAction *frmCreateWiz::menuItem(qint16 menuId) const
{
    return m_items.value(menuId);
}

void frmCreateWiz::menuOpening(QMenu *menu)
{
    m_toolbar->timer()->stop();
    m_toolbar->balloon()->hide();
    const QString name = menu->objectName();
    if (name == u"mnuEdit") {
        m_items.value(DevCommand::Undo)->setEnabled(m_text->document()->isUndoAvailable());
    } else if (name == u"mnuView") {
        m_items.value(DevCommand::ViewToolbar)->setChecked(m_windowSettings.showToolBar);
        m_items.value(DevCommand::ViewStatusBar)->setChecked(m_windowSettings.showStatusBar);
    } else if (name == u"mnuHelp") {
        QDir::setCurrent(appFolder()); // failure ignored: the help is found by its folder
    }
}

bool frmCreateWiz::loaded() const
{
    return m_loaded;
}

bool frmCreateWiz::executing() const
{
    return m_executing;
}

const WizardRecord &frmCreateWiz::wizard() const
{
    return m_wizard;
}

bool frmCreateWiz::FindOpen() const
{
    return m_findOpen;
}

void frmCreateWiz::setFindOpen(bool open)
{
    m_findOpen = open;
    if (!open)
        m_findWindow = nullptr;
}

void frmCreateWiz::setFindWindow(QWidget *window)
{
    m_findWindow = window;
}

void frmCreateWiz::closeFindWindow()
{
    if (m_findOpen && m_findWindow)
        m_findWindow->close();
    setFindOpen(false);
}

void frmCreateWiz::setExecuting(bool executing)
{
    m_executing = executing;
    m_text->setReadOnly(executing);
    setCaption();
    // A check that fell due during the run was skipped: the text is checked again.
    if (!executing && m_liveCheck)
        m_liveCheck->check().changed();
}

void frmCreateWiz::setCaption()
{
    setWindowTitle(developmentCaption(m_wizard.Name, m_executing));
}

void frmCreateWiz::delimitersChanged()
{
    // New text is coloured as it comes; only other delimiters colour it all again.
    if (m_highlighter->leftDelimiter() != m_wizard.LeftDelimiter
        || m_highlighter->rightDelimiter() != m_wizard.RightDelimiter) {
        m_highlighter->setDelimiters(m_wizard.LeftDelimiter, m_wizard.RightDelimiter);
        // The same text may hold other faults, or none, with other delimiters.
        if (m_liveCheck)
            m_liveCheck->check().changed();
    }
}

void frmCreateWiz::showWizard()
{
    // The colouring takes the new delimiters before the text comes, which it then colours once.
    m_text->clear();
    delimitersChanged();
    setBoxText(m_text, toWidgetText(m_wizard.Text));
    setCaption();
}

void frmCreateWiz::applyTabStops()
{
    // Tab stops every tab width of the window's average character (ScreenMetrics, from the
    // window's own font): a larger text font keeps the stops where they were.
    m_text->setTabStopDistance(editorSettings().tabWidth * screenMetrics().CharWidth);
}

void frmCreateWiz::showEvent(QShowEvent *event)
{
    m_unloaded = false;
    if (!m_loadTried) {
        m_loadTried = true;
        load();
    }
    QMainWindow::showEvent(event);
}

void frmCreateWiz::load()
{
    QString message;
    {
        HourglassGuard hourglass;
        m_loaded = loadSteps(message);
    }
    setMousePointer(MousePointer::Default);
    if (!m_loaded) {
        // The message comes once the window is up, so that a client's Execute, which shows
        // the window, is answered first; a window without its wizard then goes.
        afterCurrentCall(this, [this, message] {
            ShowMessage(message);
            close();
        });
        return;
    }
    arrange();
}

bool frmCreateWiz::loadSteps(QString &message)
{
    AppInit();
    const QFont designText = m_text->font();
    EditorDesign design;
    design.fontName = designText.family();
    design.fontSize = qint16(qRound(designText.pointSizeF() > 0 ? designText.pointSizeF() : 10));
    design.fontBold = designText.bold();
    design.fontItalic = designText.italic();
    design.formWidth = DesignWidth;
    design.formHeight = DesignHeight;
    design.formLeft = DesignLeft;
    design.formTop = DesignTop;
    EditorSettings &settings = editorSettings();
    readEditorSettings(settings, m_windowSettings, design);
    QString none;
    UpdateMenu(none);

    if (!DBInit(message))
        return false;
    computeScreenMetrics(font(), style()->pixelMetric(QStyle::PM_DefaultFrameWidth));

    m_status->setVisible(m_windowSettings.showStatusBar);
    m_insOvr->setVisible(m_windowSettings.showStatusBar);
    m_frame->setVisible(m_windowSettings.showToolBar);
    m_widthAllowance = pixelsToTwips(width()) - pixelsToTwips(m_text->width());

    QFont textFont = designText;
    textFont.setFamily(settings.fontName);
    if (settings.fontSize > 0)
        textFont.setPointSize(settings.fontSize);
    textFont.setBold(settings.fontBold);
    textFont.setItalic(settings.fontItalic);
    m_text->setFont(textFont);
    applyTabStops();
    const QSize size
        = settings.formWidth > 0 && settings.formHeight > 0
              ? QSize(twipsToPixels(settings.formWidth), twipsToPixels(settings.formHeight))
              : this->size();
    placeWindowOnScreen(
        this,
        QRect(QPoint(twipsToPixels(settings.formLeft), twipsToPixels(settings.formTop)), size));

    EditorProcess &process = editorProcess();
    const QString commandLine = trimBlanks(process.commandLine);
    if (process.startedAsProgram && !commandLine.isEmpty()) {
        qint32 key = 0;
        QString ignored;
        if (WizardResolve(commandLine, key, ignored)) {
            process.wizardKeyToOpen = key;
        } else {
            showPlainMessage(this, u"Wizard '"_s + process.commandLine + u"' is not found."_s);
        }
    }

    m_wizard.ID = process.wizardKeyToOpen;
    if (m_wizard.ID != 0) {
        if (!WizardLoad(m_wizard, message) || !addToRecent(message))
            return false;
    } else {
        WizardNew(none);
        qint64 folder = 0;
        if (settingToInt(getSetting(appKey(), u"Directory"_s, u"TreeID"_s, u"0"_s), folder))
            m_wizard.TreeID = qint32(folder);
        else
            m_wizard.TreeID = 0;
    }

    showWizard();
    m_toolbar->balloon()->resize(twipsToPixels(BalloonWidth),
                                 QFontMetrics(m_toolbar->balloon()->font()).height());
    QList<ToolbarButton> buttons;
    QHash<qint16, QIcon> pictures;
    for (const DevToolbarEntry &entry : developmentToolbar()) {
        buttons.append(ToolbarButton{entry.pictureId, entry.group, 0, entry.tip, QString()});
        pictures.insert(entry.pictureId, developmentPicture(entry.pictureId));
    }
    m_toolbar->setPictures(pictures);
    m_toolbar->setButtons(buttons);
    switch (readFormWindowState(formState(this))) {
    case FormState::Maximised:
        setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case FormState::Minimised:
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case FormState::Normal:
        break;
    }
    return true;
}

void frmCreateWiz::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loadTried
        && !m_unloaded) {
        if (!m_loaded)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        else
            showInsOvr(m_insOvr);
    }
}

void frmCreateWiz::arrange()
{
    if (!m_loaded || isMinimized())
        return;
    DevelopmentMeasures m;
    m.windowWidth = pixelsToTwips(width());
    m.windowHeight = pixelsToTwips(height());
    m.widthAllowance = m_widthAllowance;
    // The window's geometry has no lower border to allow for: what lies above the frame.
    m.topAllowance = pixelsToTwips(m_frame->mapTo(this, QPoint(0, 0)).y());
    m.toolbarVisible = m_windowSettings.showToolBar;
    m.frameHeight = FrameHeight;
    m.statusVisible = m_windowSettings.showStatusBar;
    m.statusHeight = StatusHeight;
    m.insOvrWidth = InsOvrWidth;
    const DevelopmentLayout l = layoutDevelopmentWindow(m);
    if (m.toolbarVisible) {
        m_frame->setGeometry(0, 0, twipsToPixels(l.frameWidth), twipsToPixels(FrameHeight));
        m_toolbar->resize(twipsToPixels(l.toolbarWidth), m_toolbar->height());
    }
    if (m.statusVisible) {
        m_insOvr->setGeometry(twipsToPixels(l.insOvrLeft), twipsToPixels(l.statusTop),
                              twipsToPixels(InsOvrWidth), twipsToPixels(StatusHeight));
        m_status->setGeometry(0, twipsToPixels(l.statusTop), twipsToPixels(l.statusWidth),
                              twipsToPixels(StatusHeight));
    }
    if (formState(this) == FormState::Normal) {
        EditorSettings &settings = editorSettings();
        settings.formWidth = pixelsToTwips(width());
        settings.formHeight = pixelsToTwips(height());
        settings.formLeft = pixelsToTwips(x());
        settings.formTop = pixelsToTwips(y());
    }
    m_text->setGeometry(0, twipsToPixels(l.textTop), twipsToPixels(l.textWidth),
                        twipsToPixels(l.textHeight));
}

bool frmCreateWiz::isWindowShortcut(const QKeyEvent *event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (const QAction *action : std::as_const(m_items)) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    }
    return false;
}

bool frmCreateWiz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        arrange();
    } else if (watched == m_text && event->type() == QEvent::ShortcutOverride) {
        // The menu shortcuts hold in the whole window, also over the keys the text area would
        // take for itself (Delete runs Clear, Ctrl+C runs Copy).
        if (isWindowShortcut(static_cast<QKeyEvent *>(event))) {
            event->ignore();
            return true;
        }
    } else if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (typedCharCode(key) != 0) {
            m_toolbar->balloon()->hide();
            m_toolbar->timer()->stop();
        }
        if (m_executing) {
            MenuClick(DevCommand::None);
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_findOpen)
            closeFindWindow();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmCreateWiz::saveSettings()
{
    // A window that never got its wizard never took the place and state it was kept at: they
    // stay as they were read (a state never stored stays so, as a minimised one would).
    const EditorSettings &kept = editorSettings();
    EditorWindowView view;
    view.state = m_loaded ? formState(this) : readFormWindowState(FormState::Minimised);
    view.width = m_loaded ? pixelsToTwips(width()) : kept.formWidth;
    view.height = m_loaded ? pixelsToTwips(height()) : kept.formHeight;
    view.left = m_loaded ? pixelsToTwips(x()) : kept.formLeft;
    view.top = m_loaded ? pixelsToTwips(y()) : kept.formTop;
    saveEditorSettings(editorSettings(), m_windowSettings, view);
}

void frmCreateWiz::closeEvent(QCloseEvent *event)
{
    // A window unloaded already goes without more; while a wizard of this window runs the
    // window stays; an unload under way is not begun a second time.
    if (m_unloaded) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A program told to end closes its window whatever it holds: nobody can answer.
    const bool ending = programEnding();
    if ((m_executing && !ending) || m_unloading) {
        event->ignore();
        return;
    }
    m_unloading = true;
    if (m_loaded && !ending && !OKToClear()) {
        m_unloading = false;
        event->ignore();
        return;
    }
    closeFindWindow();
    saveSettings();
    editorProcess().vbInstance.reset();
    QMainWindow::closeEvent(event);
    m_unloading = false;
    m_unloaded = true;
    Q_EMIT unloaded();
}

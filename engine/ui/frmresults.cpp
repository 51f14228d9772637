/*
 * Shows the generated text of a finished run in an editable window and offers commands to go back,
 * open the source, print, copy, insert or save it. The creator sets the public fields first; load
 * then builds size, place, tabs and menu from them once, at the first use of the text box or the
 * first showing. Commands enter through MenuClick, and those that can fail return a message, empty
 * when there is nothing to say. Parent links the window to its run and is cleared before the
 * engine is told anything, so the run gets one final action from this window.
 */
#include "frmresults.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpviewer.h"
#include "core/ui/menubarkeys.h"
#include "core/ui/textboxes.h"
#include "core/ui/twips.h"
#include "core/ui/windowplace.h"
#include "engine/wizardclass.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Design sizes in twips. Their differences give the margins: 7665 - 7605 leaves 60 across, and
// 4080 - 3795 leaves 285 down, of which 15 lie above the text box, 255 hold the labels and 15
// remain below.
constexpr int DesignWidth = 7665;
constexpr int DesignHeight = 4080;
constexpr int TextTop = 15;
constexpr int TextWidth = 7605;
constexpr int TextHeight = 3795;
constexpr int LabelHeight = 255;
constexpr int InsOvrWidth = 480;

// Text that is no number gives defaultValue. Numbers are clamped before the narrowing to int: a
// stored 5000000 comes back as 1000000.
int intSetting(const QString &section, const QString &key, int defaultValue)
{
    qint64 value = 0;
    return settingToInt(getSetting(appKey(), section, key, QString::number(defaultValue)), value)
               ? int(std::clamp<qint64>(value, -1000000, 1000000))
               : defaultValue;
}

// Window states as the settings store keeps them.
constexpr int StateNormal = 0;
constexpr int StateMinimised = 1;
constexpr int StateMaximised = 2;

} // namespace

frmResults::frmResults(QWidget *parent, WindowPlacesRef places)
    : QMainWindow(parent)
    , m_places(places ? std::move(places) : std::make_shared<WindowPlaces>())
{
    setObjectName(u"frmResults"_s);
    // Closing deletes the window, so code that runs after close goes through a QPointer or does
    // not touch members.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"'"_s + WizardName + u"' - Results"_s);
    auto *central = new QWidget(this);
    central->setObjectName(u"ResultsArea"_s);
    central->setAutoFillBackground(true);
    QPalette grey = central->palette();
    grey.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    central->setPalette(grey);
    setCentralWidget(central);
    central->installEventFilter(this);

    m_text = new WizardTextBox(central);
    m_text->setObjectName(u"txtWizard"_s);
    m_insOvr = new QLabel(u"INS"_s, central);
    m_insOvr->setObjectName(u"lblInsOvr"_s);
    m_insOvr->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_insOvr->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(u" For Help, Press F1"_s, central);
    m_status->setObjectName(u"StatusBar"_s);
    m_status->setFrameStyle(QFrame::Box | QFrame::Plain);

    static const QString captions[]
        = {u"<&Back"_s, u"<<&Start"_s, u"Sou&rce"_s, u"&Notes"_s, u"&Print"_s,
           u"&Copy"_s,  u"&Insert"_s,  u"Close"_s,   u"&Help"_s};
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu"_s);
    // A caption's place decides its command: entry i becomes index Back + i and is kept in
    // m_menu[i], which is why lookups elsewhere subtract Back.
    for (int i = 0; i < 9; ++i) {
        const int index = Back + i;
        auto *item = new QAction(captions[i], this);
        item->setObjectName(u"MainMenu(%1)"_s.arg(index));
        connect(item, &QAction::triggered, this, [this, index] { MenuClick(index); });
        bar->addAction(item);
        m_menu[i] = item;
    }
    m_menu[Help - Back]->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(m_menu[Help - Back]);
    attachMenuBarKeys(bar);

    // Text set by code raises the flag as well as typing does, so whoever fills the box has to
    // reset it afterwards.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { ResultModified = true; });
    attachEditKeys(m_text, m_insOvr);
}

frmResults::~frmResults()
{
    if (fProperties)
        delete fProperties.data();
}

QPlainTextEdit *frmResults::txtWizard()
{
    if (!LoadedOK)
        load();
    return m_text;
}

QAction *frmResults::menuItem(int index) const
{
    return index >= Back && index <= Help ? m_menu[index - Back] : nullptr;
}

// Reads TabWidth, AllowBack, UsageNotes and WizardName once; setting them later does not change
// the tabs or the menu.
void frmResults::load()
{
    applyWizardFont(m_text);

    // The design size, then the kept size and place.
    resize(twipsToPixels(DesignWidth),
           twipsToPixels(DesignHeight) + menuBar()->sizeHint().height());
    // Centring comes before the settings are read, because the size and place the window has now
    // serve as their defaults.
    CenterForm(nullptr, this);
    const QString result = u"Result"_s;
    const int width = intSetting(result, u"FormWidth"_s, pixelsToTwips(this->width()));
    const int height = intSetting(result, u"FormHeight"_s, pixelsToTwips(this->height()));
    const int left = intSetting(result, u"FormLeft"_s, pixelsToTwips(x()));
    const int top = intSetting(result, u"FormTop"_s, pixelsToTwips(y()));
    m_places->results = {width, height, left, top};

    m_text->setTabStopDistance(TabWidth * QFontMetricsF(m_text->font()).averageCharWidth());
    DeltaWidth = DesignWidth - TextWidth;
    DeltaHeight = DesignHeight - TextHeight;

    const KeptPlace &kept = m_places->results;
    // A kept width or height of 0 or less is not usable, so the window then stays at its present
    // size.
    const QSize keptSize = kept.width > 0 && kept.height > 0
                               ? QSize(twipsToPixels(kept.width), twipsToPixels(kept.height))
                               : size();
    placeWindowOnScreen(this,
                        QRect(QPoint(twipsToPixels(kept.left), twipsToPixels(kept.top)), keptSize));
    // The state is applied after the normal size and place, so that restoring a maximised window
    // returns to them.
    const int state = intSetting(result, u"FormWindowState"_s, StateNormal);
    if (state == StateMaximised)
        setWindowState(Qt::WindowMaximized);
    else if (state == StateMinimised)
        setWindowState(Qt::WindowMinimized);

    if (!AllowBack) {
        m_menu[Back - Back]->setVisible(false);
        m_menu[Start - Back]->setVisible(false);
    }
    if (trimBlanks(UsageNotes).isEmpty())
        m_menu[Notes - Back]->setVisible(false);
    setWindowTitle(u"'"_s + WizardName + u"' - Results"_s);
    // Set before arrange, which returns at once while the window is not loaded.
    LoadedOK = true;
    setMousePointer(MousePointer::Default);
    arrange();
}

// Fits the last menu choice to what can be done with the text, at showing and again whenever the
// window becomes active. Without an environment, mode 1 hides the command, while mode 2 turns into
// 3 for good and reads Save.
void frmResults::activate()
{
    showInsOvr(m_insOvr);
    QAction *insert = m_menu[Insert - Back];
    if (!VBInstance && OutputMode == 2)
        OutputMode = 3; // without an environment a module can only be saved
    insert->setVisible(OutputMode == 2 || OutputMode == 3 || (OutputMode == 1 && VBInstance));
    insert->setText(OutputMode == 3 ? u"Sa&ve"_s : u"&Insert"_s);
}

void frmResults::showEvent(QShowEvent *event)
{
    if (!LoadedOK)
        load();
    QMainWindow::showEvent(event);
    activate();
}

void frmResults::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
}

bool frmResults::eventFilter(QObject *watched, QEvent *event)
{
    // Watching the central area rather than the window also catches a menu bar that changes its
    // height and leaves the area more or less room.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        arrange();
    return QMainWindow::eventFilter(watched, event);
}

void frmResults::arrange()
{
    // A minimised window has no useful size to lay out, so the last layout stays.
    if (!LoadedOK || isMinimized())
        return;
    // The area below the menu bar plays the window: the text box keeps the design's margins
    // to it, the two labels stand under the text box.
    const QSize area = centralWidget()->size();
    const int width = std::max(0, area.width() - twipsToPixels(DeltaWidth));
    const int height = std::max(0, area.height() - twipsToPixels(DeltaHeight));
    const int top = twipsToPixels(TextTop);
    m_text->setGeometry(0, top, width, height);
    const int labelTop = top + height;
    const int insOvrWidth = twipsToPixels(InsOvrWidth);
    // The INS label ends flush with the text box and the status label fills the rest: with a text
    // box 300 pixels wide and a label of 32, the label starts at 268 and the status is 268 wide.
    const int insOvrLeft = std::max(0, width - insOvrWidth);
    m_insOvr->setGeometry(insOvrLeft, labelTop, insOvrWidth, twipsToPixels(LabelHeight));
    m_status->setGeometry(0, labelTop, insOvrLeft, twipsToPixels(LabelHeight));
}

// A minimised window leaves the stored state as it was. A maximised one stores its state but not
// its measures, so the normal size and place from load or an earlier save are written again.
void frmResults::SaveINISettings()
{
    const QString result = u"Result"_s;
    if (!isMinimized()) {
        saveSetting(appKey(), result, u"FormWindowState"_s,
                    isMaximized() ? StateMaximised : StateNormal);
    }
    if (!isMinimized() && !isMaximized() && !isFullScreen()) {
        m_places->results = {pixelsToTwips(width()), pixelsToTwips(height()), pixelsToTwips(x()),
                             pixelsToTwips(y())};
    }
    const KeptPlace &kept = m_places->results;
    // A width of 0 means there is no place to keep, and the stored values are left alone.
    if (kept.width != 0) {
        saveSetting(appKey(), result, u"FormWidth"_s, kept.width);
        saveSetting(appKey(), result, u"FormHeight"_s, kept.height);
        saveSetting(appKey(), result, u"FormLeft"_s, kept.left);
        saveSetting(appKey(), result, u"FormTop"_s, kept.top);
    }
}

void frmResults::closeEvent(QCloseEvent *event)
{
    SaveINISettings();
    if (fProperties)
        fProperties->close();
    // Closing the window by its frame ends the run here. After Close, Back, Start or Source,
    // Parent is already null and this does nothing.
    finishRun();
    QMainWindow::closeEvent(event);
}

// Clearing Parent first makes a second call harmless, even one that arrives while act is still
// running.
void frmResults::finishRun()
{
    const QPointer<WizardClass> parent = std::exchange(Parent, nullptr);
    if (parent)
        parent->act(UserAction::Cancel);
}

// The text that Copy, Insert and Save work on: the selection if there is one, else the whole box,
// with its line ends in stored form.
QString frmResults::commandText() const
{
    const QString selected = selectedWidgetText(m_text->textCursor());
    return toStoredText(selected.isEmpty() ? boxText(m_text->document()) : selected);
}

void frmResults::MenuClick(int index)
{
    // The message boxes keep handling events, so a second command could arrive while one is open;
    // it is dropped.
    if (m_busy)
        return;
    m_busy = true;
    const QPointer<frmResults> self(this);
    QString message;
    {
        // The inner block ends the hourglass before the command's message is shown.
        HourglassGuard hourglass;
        switch (index) {
        case Back:
        case Start:
            message = goBack(index == Back ? UserAction::Back : UserAction::Start);
            break;
        case Source:
            message = openSource();
            break;
        case Notes:
            showNotes();
            break;
        case Print:
            m_print.PrintTextBox(m_text, windowTitle());
            break;
        case Copy:
            message = copy();
            break;
        case Insert:
            // Mode 1 inserts the text as a block, 2 and above write a file, and lower values do
            // nothing.
            message = OutputMode == 1 ? insert() : OutputMode >= 2 ? save() : QString();
            break;
        case Close:
            finishRun();
            close();
            break;
        case Help:
            showHelp(HelpContext, this);
            break;
        default:
            break;
        }
    }
    setMousePointer(MousePointer::Default);
    if (!message.isEmpty())
        ShowMessage(message);
    // Back, Start, Source and Close may have closed the window, and it may be deleted by now.
    if (self)
        m_busy = false;
}

QString frmResults::goBack(UserAction::Code action)
{
    if (ResultModified) {
        const int answer
            = ShowMessage(u"Going back will undo any changes that you have made to "
                          "the wizard result. Is this OK?"_s,
                          MessageButtons::YesNoCancel | MessageButtons::DefaultButton2);
        // No and Cancel both keep the window, and the preset button is the second, so a plain
        // Enter does not discard changes.
        if (answer != MessageResponse::Yes)
            return QString();
    }
    // Parent is taken away before act, so that the close below does not send Cancel to the run
    // that has just stepped back.
    const QPointer<WizardClass> parent = std::exchange(Parent, nullptr);
    if (parent)
        parent->act(action);
    close();
    return QString();
}

QString frmResults::openSource()
{
    if (AllowEdit) {
        // This text stands when Editor is null; otherwise openWizard receives it and may put its
        // own reason there.
        QString reason = u"No wizard editor is installed."_s;
        const EditorLauncher::Outcome outcome
            = Editor ? Editor->openWizard(ID, VBInstance, VBVersion, reason)
                     : EditorLauncher::Outcome::NotStarted;
        // Unless the editor has the wizard, the result would be lost: the window stays open
        // with it and says why.
        if (outcome == EditorLauncher::Outcome::NotStarted)
            return u"The wizard editor could not be started.\r\n"_s + reason;
        if (outcome == EditorLauncher::Outcome::Failed)
            return u"The wizard editor could not open the wizard.\r\n"_s + reason;
    }
    finishRun();
    close();
    return QString();
}

// One notes window at a time: an open one is deleted and a new one made. It is not modal, so
// fProperties tracks it until it closes or this window takes it down.
void frmResults::showNotes()
{
    if (fProperties)
        delete fProperties.data();
    auto *notes = new frmProperties(this);
    notes->setAttribute(Qt::WA_DeleteOnClose);
    notes->setWindowFlag(Qt::Window);
    notes->ReadOnly = true;
    notes->Help = UsageNotes;
    notes->setWindowTitle(u"'"_s + WizardName + u"' - Notes"_s);
    CenterForm(this, notes);
    notes->show();
    fProperties = notes;
}

QString frmResults::copy()
{
    QApplication::clipboard()->setText(toWidgetText(commandText()));
    return QString();
}

QString frmResults::insert()
{
    if (!VBInstance)
        return QString();
    // A private file in the system's temporary folder, removed when the command ends.
    QTemporaryFile file(QDir::tempPath() + u"/kvrn-insert-XXXXXX.txt"_s);
    // The steps stop at the first failure. The flush puts the text on disk, since insertFile is
    // given the name and not the open file.
    if (!file.open() || file.write((commandText() + u"\r\n"_s).toUtf8()) < 0 || !file.flush()) {
        return u"Unable to write a temporary file: "_s + file.errorString();
    }
    // The file outlives this close and is removed when the object goes out of scope, so insertFile
    // must be done with it on returning.
    file.close();
    QString component;
    QString error;
    if (!VBInstance->insertFile(file.fileName(), component, error))
        return u"Unable to insert file into project."_s;
    return u"Code block has been inserted into '"_s + component + u'\'';
}

QString frmResults::save()
{
    // A copy goes to VerifyFileName, so FileName stays as the run gave it and a later save starts
    // from it again.
    QString path = FileName;
    if (!m_print.VerifyFileName(path))
        return QString();
    bool append = false;
    if (QFileInfo::exists(path)) {
        const int answer
            = ShowMessage(u"File '"_s + path
                              + u" 'already exists. Would you like to overwrite "
                                "this file or append to it."_s,
                          MessageButtons::ReplaceAppendCancel | MessageButtons::DefaultButton3);
        // An answer other than Replace or Append leaves the file untouched and ends without a
        // message.
        if (answer != MessageResponse::Replace && answer != MessageResponse::Append)
            return QString();
        append = answer == MessageResponse::Append;
    }
    QString error;
    if (!writeTextFile(path, commandText() + u"\r\n"_s, append, error))
        return u"Unable to write '"_s + path + u"': "_s + error;
    // Mode 3 ends with the saved file; mode 2 goes on to add it to the project.
    if (OutputMode == 3)
        return u"'"_s + path + u" '  save completed."_s;
    // The file is already written at this point, so a failure here concerns the project alone.
    if (!VBInstance || !VBInstance->addFile(path, error))
        return u"Unable to insert '"_s + path + u"' into project."_s;
    return u"Insertion complete."_s;
}

// kvrnshots: renders the suite's windows with sample content to PNG files, for review.
//
//   QT_QPA_PLATFORM=offscreen build/bin/kvrnshots OUTPUT-FOLDER

#include "about/frmabout.h"
#include "automation/objectref.h"
#include "core/appinit.h"
#include "core/catalogfolders.h"
#include "core/crlf.h"
#include "core/favorites.h"
#include "core/helptopics.h"
#include "core/settings.h"
#include "core/ui/appicon.h"
#include "core/ui/frmmessage.h"
#include "core/ui/frmprint.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpviewer.h"
#include "core/ui/toolbar.h"
#include "devenv/addinmenu.h"
#include "devenv/devproject.h"
#include "devenv/ui/frmdevenv.h"
#include "editor/editorprocess.h"
#include "editor/editorsettings.h"
#include "editor/findsettings.h"
#include "editor/promptoptions.h"
#include "editor/ui/frmcodeblockdtl.h"
#include "editor/ui/frmcodeblocklist.h"
#include "editor/ui/frmcommondialog.h"
#include "editor/ui/frmcreatewiz.h"
#include "editor/ui/frmfindreplace.h"
#include "editor/ui/frmfolder.h"
#include "editor/ui/frmoptions.h"
#include "editor/ui/frmprompt.h"
#include "engine/promptdialogmodel.h"
#include "engine/tokenclass.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/frmexecute.h"
#include "engine/ui/frmresults.h"
#include "engine/wizardclass.h"
#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/outlinewindow.h"
#include "library/ui/frmgeneric.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/frmsearch.h"
#include "library/ui/librarycommands.h"
#include "library/ui/librarymenus.h"
#include "setup/ui/form1.h"
#include "tools/toolcommandline.h"

#include "connectedaddin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// Absolute path, set once in main() before the first picture. The functions that write a picture
// join it and the picture's name with a slash.
QString g_folder;

// The widget paints itself into the pixmap, so this works without a screen and other windows can't
// cover the picture. The window ends up hidden, so a caller that goes on working with it has to
// call show() again. A failed write is reported and the run continues with the next picture.
void save(QWidget &window, const QString &name)
{
    window.show();
    // Delivers the pending layout and paint events, so that the grab finds the window in its
    // settled state.
    QApplication::processEvents();
    const QString file = g_folder + u'/' + name + u".png"_s;
    if (window.grab().save(file))
        std::printf("%s\n", qPrintable(file));
    else
        std::fprintf(stderr, "kvrnshots: unable to write %s\n", qPrintable(file));
    window.hide();
}

// Each sample gets its own frmMessage, so nothing carries over from one picture to the next. The
// last text is 16 characters repeated 60 times, 960 in all, to show how the box copes with a long
// prompt.
void messages()
{
    const struct
    {
        const char *name;
        QString text;
        int buttons;
    } samples[] = {
        {"frmMessage-ok", u"Code block has been inserted into 'Form1'"_s, 0},
        {"frmMessage-replace",
         u"Wizard  'About box' already exists in the target folder, do you want to replace it?"_s,
         515},
        {"frmMessage-four",
         u"Going back will undo any changes that you have made to the wizard result. Is this OK?"_s,
         774},
        {"frmMessage-append",
         u"File '/home/user/README.TXT 'already exists. Would you like to overwrite this file or append to it."_s,
         519},
        {"frmMessage-long", u"A long message. "_s.repeated(60), 4},
    };
    for (const auto &s : samples) {
        frmMessage box;
        box.setPrompt(s.text);
        box.setButtons(s.buttons);
        save(box, QString::fromLatin1(s.name));
    }
}

void properties()
{
    // The first pass gives the editable dialog, the second the read-only one. The caption and the
    // file name follow the same flag, and all fields are filled before save() shows the dialog.
    for (bool readOnly : {false, true}) {
        frmProperties dialog;
        dialog.Description = u"Property Get and Let (or Set) for a member variable"_s;
        dialog.Help = u"Generates a private member variable and the property procedures that "
                      "read and write it.\r\nAnswer Yes to \"Read-only\" to get the Property Get "
                      "alone."_s;
        dialog.LeftDelimiter = u"<"_s;
        dialog.RightDelimiter = u">"_s;
        dialog.AddIn32 = 1;
        dialog.ReadOnly = readOnly;
        dialog.setWindowTitle(readOnly ? u"'Property Procedures' - Notes"_s
                                       : u"'Property Procedures' - Properties"_s);
        save(dialog, readOnly ? u"frmProperties-readonly"_s : u"frmProperties-edit"_s);
    }
}

void toolbar()
{
    QWidget window;
    window.resize(260, 90);
    // The window is the parent and deletes the bar when it goes out of scope at the end of the
    // function.
    auto *bar = new Toolbar(&window);
    const struct
    {
        const char *tip;
        const char *icon;
        qint16 group;
    } buttons[] = {{"New Wizard", "document-new", 1},
                   {"Open Wizard", "document-open", 1},
                   {"Save Wizard", "document-save", 1},
                   {"Cut", "edit-cut", 2},
                   {"Copy", "edit-copy", 2},
                   {"Paste", "edit-paste", 2},
                   {"Compile", "system-run", 3},
                   {"Help", "help-contents", 4}};
    QList<ToolbarButton> table;
    // The id is taken from the table's size before the append, so the eight buttons are numbered
    // 101 to 108 in the order of the array.
    for (const auto &b : buttons)
        table.append(ToolbarButton{qint16(101 + table.size()), b.group, 0,
                                   QString::fromLatin1(b.tip), QString::fromLatin1(b.icon)});
    bar->setButtons(table);
    bar->setGeometry(0, 0, 260, 24);
    // Stands in for the real mouse pointer: a point 4 pixels inside the left edge of the seventh
    // button, Compile. X is read at each call, so it follows the bar's current layout.
    bar->setCursorSource([bar] { return bar->mapToGlobal(QPoint(bar->buttons().at(6).X + 4, 8)); });
    window.show();
    // Called by hand once the window is shown and the cursor source is in place, so that the
    // picture has the bar's reaction to the pointer.
    bar->ToolbarTick();
    save(window, u"Toolbar"_s);
}

// The prompt insertion in each mode, the multiple select one also with its list set-up.
void prompts()
{
    // Assigned through the returned reference before the first frmPrompt is built, so that the
    // texts are there for all five dialogs.
    rememberedPromptTexts() = {u"Which procedures should the property have?"_s,
                               u"Property Get\r\nProperty Let\r\nProperty Set"_s, u"Caption"_s};
    const struct
    {
        const char *name;
        qint16 mode;
        bool list;
    } modes[] = {{"frmPrompt-yesno", 1, false},
                 {"frmPrompt-single", 2, false},
                 {"frmPrompt-multiple", 3, false},
                 {"frmPrompt-multiple-list", 3, true},
                 {"frmPrompt-fillin", 4, false}};
    for (const auto &m : modes) {
        frmPrompt dialog;
        dialog.PromptMode = m.mode;
        dialog.LeftDelimiter = u"<"_s;
        dialog.RightDelimiter = u">"_s;
        dialog.findChild<QLineEdit *>(u"txtName"_s)->setText(u"Parts"_s);
        // Shown ahead of save() because the check box below is to be clicked on a dialog that is
        // already up. The second show() in save() then changes nothing.
        dialog.show();
        // click() acts as a user's click would, signals included, so the dialog reacts to it;
        // setting the check state alone would not emit clicked().
        if (m.list)
            dialog.findChild<QCheckBox *>(u"DispOption(1)"_s)->click();
        save(dialog, QString::fromLatin1(m.name));
    }
}

// A text-mode run of `text` (line feeds become CR LF) with its windows.
struct EngineRun
{
    // Declared before `windows`, whose initializer needs it: members are built in the order of
    // declaration, so swapping the two would attach the windows to an engine not yet constructed.
    WizardClass engine;
    EngineWindows *windows = EngineWindows::attach(engine);

    // The whole run is started here, after the delimiters, text and name are set. Execute comes
    // back while a prompt is still waiting for its answer, which is why the callers look for
    // windows->prompt() once the object exists.
    explicit EngineRun(const QString &text)
    {
        engine.setLeftDelimiter(u"<"_s);
        engine.setRightDelimiter(u">"_s);
        engine.setText(toStoredText(text));
        engine.setName(u"Property Procedures"_s);
        engine.setUsageNotes(u"Generates a member variable and its property procedures."_s);
        engine.Execute(&engine);
    }
};

// The catalog dialog over the starter catalog: opening at the root, saving in its first
// folder, and the new-folder dialog there.
void catalogDialogs()
{
    {
        // The inner block destroys this dialog before the next one is built.
        frmCommonDialog open;
        open.SaveMode = false;
        open.WizardName = u"Property Procedures"_s;
        save(open, u"frmCommonDialog-open"_s);
    }
    // Stays -1 when the dialog lists no folder; the save dialog and the new-folder dialog below
    // then receive -1.
    qint32 firstFolder = -1;
    {
        // This dialog is never saved as a picture. It is shown so that its folder list is filled,
        // and the key of the first folder is read from the item's user data.
        frmCommonDialog probe;
        probe.show();
        if (auto *folders = probe.findChild<QListWidget *>(u"MyOutline"_s);
            folders && folders->count())
            firstFolder = folders->item(0)->data(Qt::UserRole).toInt();
        probe.hide();
    }
    {
        // The mode and the folder are set before save() shows the dialog, so it comes up in its
        // saving form in that folder.
        frmCommonDialog saveAs;
        saveAs.SaveMode = true;
        saveAs.TreeID = firstFolder;
        saveAs.WizardName = u"New Wizard"_s;
        save(saveAs, u"frmCommonDialog-save"_s);
    }
    frmFolder folder;
    folder.ParentID = firstFolder;
    if (auto *name = folder.findChild<QLineEdit *>(u"txtFolder"_s))
        name->setText(u"Dialogs"_s);
    save(folder, u"frmFolder"_s);
}

// The starter catalog's code blocks: the list with one selected, and the dialog of a code
// block that asks the user first.
void codeBlockDialogs()
{
    {
        frmCodeBlockList list;
        // The list is looked at only after the dialog is shown; an empty one is left without a
        // selection.
        list.show();
        if (auto *names = list.findChild<QListWidget *>(u"MyList"_s); names && names->count())
            names->setCurrentRow(0);
        save(list, u"frmCodeBlockList"_s);
    }
    frmCodeBlockDtl detail;
    detail.CodeBlockName = u"Author"_s;
    save(detail, u"frmCodeBlockDtl"_s);
}

// The development window holding the starter catalog's first wizard: as it opens, and with
// the pointer resting on a toolbar button.
void developmentWindow()
{
    // Stays 0 unless the name is resolved. A failure is reported, and the window is still opened
    // with whatever key there is.
    qint32 key = 0;
    QString error;
    if (!WizardResolve(u"Getting Started\\Hello World"_s, key, error))
        std::fprintf(stderr, "kvrnshots: %s\n", qPrintable(error));
    // The window takes no key as an argument; it is handed over through the shared editor process
    // object, so this has to come before the constructor below.
    editorProcess().wizardKeyToOpen = key;
    frmCreateWiz window;
    window.show();
    QApplication::processEvents(); // the text area settles its scroll bars
    save(window, u"frmCreateWiz"_s);
    // save() has hidden the window, and the pointer position below is mapped from a visible one.
    window.show();
    auto *bar = window.findChild<Toolbar *>(u"Toolbar"_s);
    // at(2) must not be reached with fewer than three buttons; the second picture is then taken
    // without a pointer.
    if (bar && bar->buttons().size() > 2) {
        // The middle of the third button: its left edge plus half a button across, and half a
        // button down.
        const QPoint at(bar->buttons().at(2).X + ToolbarButtonSize / 2, ToolbarButtonSize / 2);
        bar->setCursorSource([bar, at] { return bar->mapToGlobal(at); });
        bar->ToolbarTick();
    }
    save(window, u"frmCreateWiz-tip"_s);
}

// The Find and Replace dialogs with remembered texts, and the editor's settings dialog.
void editorDialogs()
{
    // Stored before either dialog is built, so that both can come up with the remembered texts.
    saveFindSettings({u"Caption"_s, true, u"Text"_s});
    for (const bool replace : {false, true}) {
        frmFindReplace dialog;
        dialog.ReplaceMode = replace;
        save(dialog, replace ? u"frmFindReplace-replace"_s : u"frmFindReplace-find"_s);
    }
    // A reference to the shared settings, not a copy: the margins set here are what frmOptions
    // finds when it is built.
    EditorSettings &settings = editorSettings();
    settings.portraitMargins = {0.75, 0.75, 1, 1};
    settings.landscapeMargins = {1, 1, 0.5, 0.5};
    frmOptions options;
    save(options, u"frmOptions"_s);
    // Puts the defaults back, so that the sample margins don't reach the windows made later, such
    // as the one in developmentWindow().
    settings = EditorSettings{};
}

// Most pictures come from running a small template up to its first prompt, so the engine itself
// decides how the dialog looks. The multi-line one fills the dialog's model directly, and the
// results window needs a run that goes past its prompt.
void engineWindows()
{
    // Eight quoted choices, put into two of the templates below through %1, to show the dialog
    // with more choices than the three or four of the other samples.
    const QString choices = u"\"String\",\"Integer\",\"Long\",\"Boolean\",\"Double\",\"Variant\","
                            "\"Object\",\"Currency\""_s;
    const struct
    {
        const char *name;
        QString text;
    } prompts[] = {
        {"frmExecute-yesno",
         u"<PROMPT> YN,ReadOnly,\"Read-only (no Property Let)?\",No\n<IF> ReadOnly THEN\n<ENDIF>\n"_s},
        {"frmExecute-options",
         u"<PROMPT> SS,Scope,\"Who may use the property?\",\"Public\",\"Private\",\"Friend\",1\n"
         "<Scope>\n"_s},
        {"frmExecute-checks",
         u"<PROMPT> MS,Parts,\"Which procedures?\",\"Property Get\",\"Property Let\","
         "\"Property Set\",\"A member variable\",1,2,4\n<Parts>\n"_s},
        {"frmExecute-list",
         u"<PROMPT> SS,PropType,\"Type of the property?\",%1,1\n<PropType>\n"_s.arg(choices)},
        {"frmExecute-multilist",
         u"<PROMPT> MS,Types,\"Types to convert?\",%1,2,3\n<Types>\n"_s.arg(choices)},
        {"frmExecute-long",
         u"<PROMPT> SS,Kind,\"%1\",\"A caption far wider than the dialog leaves room for, "
         "so that it is cut and shows its whole text as its tooltip\",\"Short\",1\n<Kind>\n"_s.arg(
             u"A question that goes on for line after line. "_s.repeated(14))},
        {"frmExecute-text",
         u"<PROMPT> FB,PropName,\"Name of the property?\",\"Caption\"\n<PropName>\n"_s},
    };
    // Each template has its own engine and windows, destroyed at the end of the pass. A template
    // that brings up no prompt gives no picture.
    for (const auto &p : prompts) {
        EngineRun run(p.text);
        if (frmExecute *prompt = run.windows->prompt())
            save(*prompt, QString::fromLatin1(p.name));
    }
    {
        // No template is executed here: the model is loaded and given its question first, and the
        // dialog built afterwards presents what the model holds.
        WizardClass engine;
        PromptDialogModel &model = engine.promptDialog();
        model.load(u"Property Procedures"_s, QString());
        model.lightsOut(1);
        model.present(Decision::Text, u"Comment above the procedures?"_s, {},
                      u"' Reads and writes the caption.\r\n' Raises no events."_s);
        frmExecute prompt(&engine);
        prompt.present();
        save(prompt, u"frmExecute-multiline"_s);
    }
    // Same pattern as above, but the text after the prompt matters too, since it is what the
    // results window has to show.
    EngineRun results(u"<PROCEDURE>\n<PROMPT> FB,PropName,\"Name?\",\"Caption\"\n"
                      "Private m_<PropName> As String\n\n"
                      "Public Property Get <PropName>() As String\n    <PropName> = m_<PropName>\n"
                      "End Property\n"_s);
    // Accepts the prompt as it came up, which lets the run continue to its end; the results window
    // is asked for only after that.
    if (frmExecute *prompt = results.windows->prompt())
        prompt->click(frmExecute::Done);
    if (frmResults *window = results.windows->results())
        save(*window, u"frmResults"_s);
}

// A press and a release of a mouse button at a point of a widget, as a user's click.
void click(QWidget *widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
{
    // A mouse event carries the position twice, within the widget and on the screen. For a list or
    // tree the widget must be its viewport, because item views take their mouse events there.
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    // The fifth argument is the set of buttons held after the event: the button itself for the
    // press, none for the release below.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, modifiers);
    // sendEvent delivers at once and doesn't take ownership, so the event may live on the stack.
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &release);
    // Lets whatever the click has queued take place before the caller goes on.
    QApplication::processEvents();
}

// Runs `open`, which shows a modal dialog, and saves the dialog as it comes up; then closes it.
void saveModal(const QString &name, const std::function<void()> &open)
{
    // The timer has to be set before open() is called, because open() doesn't return while the
    // modal dialog is up. The dialog's own event loop fires the timer. The name is captured by
    // value since the function may already have returned if no dialog came up.
    QTimer::singleShot(0, qApp, [name] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            std::fprintf(stderr, "kvrnshots: no dialog came up for %s\n", qPrintable(name));
            return;
        }
        // The dialog may have only just been shown, so its layout and painting are finished before
        // the grab.
        QApplication::processEvents();
        const QString file = g_folder + u'/' + name + u".png"_s;
        if (dialog->grab().save(file))
            std::printf("%s\n", qPrintable(file));
        else
            std::fprintf(stderr, "kvrnshots: unable to write %s\n", qPrintable(file));
        // Rejecting ends the dialog as Cancel would, and lets open() return. Without it the run
        // would stop here, waiting for a user.
        if (auto *modal = qobject_cast<QDialog *>(dialog))
            modal->reject();
        else
            dialog->close();
    });
    open();
}

// The library window over the starter catalog, its folders opened, with a folder's wizards in
// the list; then its two pop-up menus and its dialogs.
void libraryWindow()
{
    frmLibrary window;
    // The window lives on the stack, so closing it must not make Qt delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a loaded catalog all the library pictures are left out.
    if (!window.load())
        return;
    window.resize(760, 420);
    window.show();
    // Selected first, because the command below works on the selected row.
    window.selectOutlineRow(0);
    window.MenuClick(LibraryCommand::ExpandBranch);
    MyOutline &outline = window.outlineModel();
    // Searched only after the branch is expanded, when the folder has a row of its own. With
    // several rows of that name the last one counts, and -1 means there is none.
    int procedures = -1;
    for (int row = 0; row < outline.outlineRowCount(); ++row) {
        if (outline.rowText(row) == u"Procedures"_s)
            procedures = row;
    }
    // The selection is changed from the program, so the wizard list and the status text are
    // brought up to date by the two calls that follow.
    window.selectOutlineRow(procedures);
    window.DBUpdateTreeList();
    window.StatusCountText();
    save(window, u"frmLibrary"_s);

    // The tip of the button the pointer rests on.
    window.show();
    Toolbar *bar = window.toolbar();
    // The middle of the third toolbar button.
    const QPoint tipAt(bar->buttons().at(2).X + ToolbarButtonSize / 2, ToolbarButtonSize / 2);
    bar->setCursorSource([bar, tipAt] { return bar->mapToGlobal(tipAt); });
    bar->ToolbarTick();
    save(window, u"frmLibrary-tip"_s);
    // Moves the pointer far off the bar and ticks once more, so that the tip doesn't stay for the
    // pictures that follow.
    bar->setCursorSource([] { return QPoint(-1000, -1000); });
    bar->ToolbarTick();

    window.show();
    // One menu object serves both pop-up pictures; the right click before each of them sets it up
    // for a folder or for wizards.
    QMenu *popup = window.menus().menu(LibraryMenus::Popup);
    QTreeView *outlineView = window.outline();
    // visualRect gives viewport coordinates, which is what click() on the viewport expects.
    const QRect folderRow = outlineView->visualRect(outline.indexOfRow(procedures));
    click(outlineView->viewport(), Qt::RightButton, {}, folderRow.center());
    save(*popup, u"frmLibrary-popup-folder"_s);

    QTreeView *list = window.list();
    // The first and third wizards are used, so that the later Ctrl+click shows a selection with a
    // gap in it.
    const QRect first = list->visualRect(window.listModel().index(0, 0));
    const QRect third = list->visualRect(window.listModel().index(2, 0));
    window.show();
    // The plain click selects the first wizard alone, and the one with Ctrl adds the third while
    // the second stays unselected.
    click(list->viewport(), Qt::LeftButton, {}, first.center());
    click(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    save(window, u"frmLibrary-list"_s);
    window.show();
    // The click falls on a row that is already part of the selection.
    click(list->viewport(), Qt::RightButton, {}, third.center());
    save(*popup, u"frmLibrary-popup-wizard"_s);
    popup->hide();

    // The dialogs of its commands, over the window.
    window.show();
    // Brings the selection back to a single wizard before Properties is called.
    click(list->viewport(), Qt::LeftButton, {}, first.center());
    saveModal(u"frmLibrary-properties"_s, [&] { window.MenuClick(LibraryCommand::Properties); });
    saveModal(u"frmLibrary-database"_s, [&] { window.MenuClick(LibraryCommand::Database); });
    saveModal(u"frmLibrary-font"_s, [&] { window.MenuClick(LibraryCommand::Font); });
}

// The development environment on the sample project, its Add-Ins menu open on the entries the
// suite's add-in puts there, with the favourites the starter catalog publishes.
void developmentEnvironment()
{
    // The project and the menu are declared before the window and the add-in that are built on
    // them, so they are destroyed after both.
    DevProject project;
    AddInMenu menu;
    frmDevEnv window(project, menu, false);
    QString error;
    project.open(QCoreApplication::applicationDirPath() + u"/sample/Project1.vbp"_s, error);
    // Done after the project is opened, so that the window shows it with an item selected.
    project.select(1);
    save(window, u"frmDevEnv"_s);

    // The favourites are published before the add-in connects, so that its menus can include them.
    PublishFavorites();
    ConnectedAddIn addIn(project, menu);
    // The plain picture of the window is already written at this point; only the one with the
    // menus is given up.
    if (!addIn.connect(error) || menu.entries().isEmpty()) {
        std::fprintf(stderr, "kvrnshots: the add-in's menus are left out: %s\n", qPrintable(error));
        return;
    }
    // The picture is cut from the screen starting at its top left corner, so the window has to sit
    // there.
    window.move(0, 0);
    window.show();
    QApplication::processEvents();
    // The menus are windows of their own: the screen shows them over the window.
    QMenu *addIns = window.addInsMenu();
    // The menu is opened under its title, where the menu bar itself would drop it. Each submenu
    // below is opened at the top right corner of its entry in the same way.
    const QRect title = window.menuBar()->actionGeometry(addIns->menuAction());
    addIns->popup(window.menuBar()->mapToGlobal(title.bottomLeft()));
    // Each menu is laid out and on the screen before the next one takes its position from it.
    QApplication::processEvents();
    QMenu *submenu = addIns->actions().at(0)->menu();
    const QRect entry = addIns->actionGeometry(addIns->actions().at(0));
    submenu->popup(addIns->mapToGlobal(entry.topRight()));
    QApplication::processEvents();
    // The second entry of the add-in's submenu holds the favourites.
    QMenu *favoritesMenu = submenu->actions().at(1)->menu();
    favoritesMenu->popup(
        submenu->mapToGlobal(submenu->actionGeometry(submenu->actions().at(1)).topRight()));
    QApplication::processEvents();
    const QString file = g_folder + u"/frmDevEnv-addins.png"_s;
    // Window id 0 stands for the whole screen. save() can't be used, since grabbing the window's
    // own widget would leave the menus out. The size is that of the frame, title bar included.
    const QPixmap shot = window.screen()->grabWindow(0, 0, 0, window.frameGeometry().width(),
                                                     window.frameGeometry().height());
    if (shot.save(file))
        std::printf("%s\n", qPrintable(file));
    else
        std::fprintf(stderr, "kvrnshots: unable to write %s\n", qPrintable(file));
    // Closed from the innermost menu outwards.
    favoritesMenu->hide();
    submenu->hide();
    addIns->hide();
    window.hide();
}

// The outline of the create and rename dialogs without the library window: its first folder
// selected.
class ShotOutlineWindow : public OutlineWindow
{
public:
    // The outline code needs a window to talk to. Of all these members only the selected row is
    // remembered; the others give fixed answers or do nothing, as there is nothing on the screen
    // to update.
    int whoOwnsFocus() const override { return 1; }
    qint32 focusOutLineIndex() const override { return -1; }
    int selectedOutlineRow() const override { return m_selected; }
    void selectOutlineRow(int row) override { m_selected = row; }
    int topOutlineRow() const override { return 0; }
    void setTopOutlineRow(int) override {}
    void showStatus(const QString &) override {}
    void updateTreeList() override {}

private:
    // No row is selected until selectOutlineRow is called.
    int m_selected = -1;
};

// The three pages of frmGeneric over the starter catalog: Create Folder and Rename Folder on its
// first folder, Rename Wizard on that folder's first wizard.
void genericDialogs()
{
    MyOutline outline;
    ShotOutlineWindow window;
    QString error;
    // The order matters: row 0 exists only after the root is rebuilt, and || skips the expansion
    // if that fails. Afterwards row 0 is the root and row 1 its first folder.
    if (!outline.DBUpdateTree(window, MyOutline::RebuildRoot, error)
        || !outline.DBUpdateTree(window, MyOutline::ExpandNode, error, 0)) {
        std::fprintf(stderr, "kvrnshots: %s\n", qPrintable(error));
        return;
    }
    window.selectOutlineRow(1);
    MyList list;
    // Filled from the folder in row 1 and sorted by name, so list row 0 is the first wizard by
    // name.
    list.fill(outline.folderKey(1), SortByName, error);
    GenericPageArgument folders;
    // The arguments hold plain pointers to the locals above, which therefore must outlive the
    // dialogs in the loop.
    folders.outline = &outline;
    folders.window = &window;
    GenericPageArgument wizards;
    wizards.list = &list;
    wizards.listRow = 0;
    const struct
    {
        int page;
        // A reference, so both folder pages work on the same argument object.
        const GenericPageArgument &target;
        const char *name;
    } pages[] = {
        {GenericPage::CreateFolder, folders, "frmGeneric-create-folder"},
        {GenericPage::RenameFolder, folders, "frmGeneric-rename-folder"},
        {GenericPage::RenameWizard, wizards, "frmGeneric-rename-wizard"},
    };
    for (const auto &p : pages) {
        frmGeneric dialog;
        // A page that refuses its target is left out without a message.
        if (dialog.PageNew(p.page, p.target))
            save(dialog, QString::fromLatin1(p.name));
    }
}

// frmSearch after a search of the whole starter catalog for wizard names holding "e", the
// first hit selected.
void searchWindow()
{
    frmSearch search;
    search.TreeID = RootFolderID;
    // The window is shown before its controls are set, so that nothing done on showing can undo
    // the values below.
    search.show();
    QApplication::processEvents();
    // The controls are found by object name; the number in parentheses is part of the name.
    auto *text = search.findChild<QLineEdit *>(u"txtSearch"_s);
    auto *entire = search.findChild<QRadioButton *>(u"optScope(2)"_s);
    auto *names = search.findChild<QRadioButton *>(u"optLookIn(2)"_s);
    auto *hits = search.findChild<QListWidget *>(u"lResults"_s);
    auto *matchCase = search.findChild<QCheckBox *>(u"chkMatchCase"_s);
    if (!text || !entire || !names || !hits || !matchCase) {
        std::fprintf(stderr, "kvrnshots: frmSearch lacks its controls\n");
        return;
    }
    text->setText(u"e"_s);
    entire->setChecked(true);
    names->setChecked(true);
    // With case ignored, "e" finds names with a capital E as well.
    matchCase->setChecked(false);
    // Pressed only when text, scope and options are all set. The hits are read straight after it.
    search.press(frmSearch::Search);
    if (hits->count() > 0)
        hits->setCurrentRow(0);
    save(search, u"frmSearch"_s);
    search.press(frmSearch::Close);
}

// The output folder the command line names, or the exit status when the program ends here.
// It is read before the window system is reached, so that --help works without a screen.
std::variant<QString, int> outputFolder(int argc, char **argv)
{
    // The parser reads its arguments from the application object, so one has to exist. It is gone
    // when the function returns, before main() creates the QApplication; two must not exist at
    // once.
    const QCoreApplication reader(argc, argv);
    ToolCommandLine cli(
        u"Renders the suite's windows with sample content to PNG files, for review.\n"
        "QT_QPA_PLATFORM=offscreen renders them without a screen."_s);
    cli.addPositionalArgument(u"OUTPUT-FOLDER"_s,
                              u"The folder for the PNG files, made when it is not there."_s);
    // The test asks whether there is a status, not whether it is nonzero: --help gives 0 and still
    // ends the program.
    if (const std::optional<int> status = cli.parseArguments())
        return *status;
    const QStringList folders = cli.positionalArguments();
    if (folders.isEmpty())
        return ToolCommandLine::usageError(u"no output folder: give OUTPUT-FOLDER"_s);
    if (folders.size() > 1)
        return ToolCommandLine::usageError(u"more than one output folder: "_s + folders.at(1));
    // Made absolute here, while the current folder is still the one the program was started in.
    return QFileInfo(folders.first()).absoluteFilePath();
}

} // namespace

// The order is fixed: the command line before the QApplication, the temporary settings and the
// catalog copy before the first window. Pictures that fail are reported on standard error and
// leave the exit status at 0.
int main(int argc, char **argv)
{
    const std::variant<QString, int> folder = outputFolder(argc, argv);
    if (const int *status = std::get_if<int>(&folder))
        return *status;
    QApplication app(argc, argv);
    setSuiteWindowIcon();
    registerAutomationTypes();
    g_folder = std::get<QString>(folder);
    QDir().mkpath(g_folder);
    AppInit();
    // The folder and the catalog copy in it are deleted when main() returns, so it has to outlive
    // all the windows.
    QTemporaryDir config; // the windows read settings; keep the user's untouched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The engine's runs use a copy of the starter catalog.
    const QString catalog = config.filePath(u"KVRN97.MDB"_s);
    // QFile::copy doesn't overwrite, which is no obstacle in a new, empty folder.
    QFile::copy(QCoreApplication::applicationDirPath() + u"/KVRN97.MDB"_s, catalog);
    // Must come before anything opens the catalog, because the catalog layer reads this setting
    // only once.
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, catalog);

    messages();
    properties();
    toolbar();
    frmPrinterDialog printerDialog(true, false);
    save(printerDialog, u"frmPrinterDialog"_s);
    frmAbout about(aboutVersionLine(QString(), suiteVersion()));
    save(about, u"frmAbout"_s);
    Form1 setupWindow;
    save(setupWindow, u"Form1"_s);
    // One viewer serves three pictures: save() hides it, and the next save() shows it again with
    // its new page.
    HelpViewer help;
    help.showTopic(119);
    save(help, u"HelpViewer"_s);
    help.showPage(helpTopicForKeyword(u"PROMPT"_s));
    save(help, u"HelpViewer-keyword"_s);
    help.search(u"delimiter"_s);
    save(help, u"HelpViewer-search"_s);
    engineWindows();
    prompts();
    catalogDialogs();
    codeBlockDialogs();
    editorDialogs();
    developmentWindow();
    libraryWindow();
    searchWindow();
    genericDialogs();
    developmentEnvironment();
    return 0;
}

/*
 * Shows a DevProject in a window and turns menu commands and edits into calls on it. The project
 * holds the state: the widgets report to it, and its signals make showComponents and showCode fill
 * the widgets again. While they do, m_updating is set so that the widgets' own signals are not
 * taken for the user's actions. New, open and exit pass through settleChanges first, which may
 * save the project or stop the command.
 */
#include "frmdevenv.h"

#include "addinsmenuview.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/ui/filedialogs.h"
#include "devenv/addinmenu.h"
#include "devenv/devproject.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>

using namespace Qt::StringLiterals;

frmDevEnv::frmDevEnv(DevProject &project, AddInMenu &menu, bool sixteenBit, QWidget *parent)
    : QMainWindow(parent)
    , m_project(project)
    , m_sixteenBit(sixteenBit)
    , m_components(new QListWidget)
    , m_code(new QPlainTextEdit)
{
    setObjectName(u"frmDevEnv"_s);
    QMenu *file = menuBar()->addMenu(u"&File"_s);
    file->setObjectName(u"mnuFile"_s);
    // Makes a File menu entry whose id is both what runCommand receives and the action's data, by
    // which commandAction finds it again.
    auto command = [this, file](Command id, const QString &caption, const QKeySequence &keys,
                                const QString &name) {
        QAction *action = file->addAction(caption, this, [this, id] { runCommand(id); });
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setData(int(id));
        m_commands.append(action);
    };
    command(NewProject, u"&New Project"_s, QKeySequence::New, u"mnuFileNew"_s);
    command(OpenProject, u"&Open Project..."_s, QKeySequence::Open, u"mnuFileOpen"_s);
    command(SaveProject, u"&Save Project"_s, QKeySequence::Save, u"mnuFileSave"_s);
    command(SaveProjectAs, u"Save Project &As..."_s, QKeySequence::SaveAs, u"mnuFileSaveAs"_s);
    file->addSeparator();
    command(Exit, u"E&xit"_s, QKeySequence(), u"mnuFileExit"_s);
    m_addIns = menuBar()->addMenu(menu.caption());
    m_addIns->setObjectName(u"mnuAddIns"_s);
    showAddInMenu(menu, *m_addIns);

    m_components->setObjectName(u"lstComponents"_s);
    m_code->setObjectName(u"txtCode"_s);
    m_code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *split = new QSplitter;
    split->addWidget(m_components);
    split->addWidget(m_code);
    // The sizes 200 and 700 share out the 900 of the window's width; the stretch factor gives
    // width gained later to the code rather than to the list.
    split->setStretchFactor(1, 3);
    split->setSizes({200, 700});
    setCentralWidget(split);
    statusBar()->setObjectName(u"staStatus"_s);
    resize(900, 600);

    connect(m_components, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_updating)
            m_project.select(row);
    });
    connect(m_code, &QPlainTextEdit::textChanged, this, &frmDevEnv::codeEdited);
    // The project keeps the caret as a position in the stored text, which may differ from the
    // position in the widget's text, hence the conversion.
    connect(m_code, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_updating)
            m_project.setCaret(
                toStoredPosition(m_code->toPlainText(), m_code->textCursor().position()));
    });
    connect(&m_project, &DevProject::opened, this, &frmDevEnv::updateCaption);
    connect(&m_project, &DevProject::changedMarkChanged, this, &QWidget::setWindowModified);
    connect(&m_project, &DevProject::componentsChanged, this, &frmDevEnv::showComponents);
    connect(&m_project, &DevProject::selectionChanged, this, [this] {
        showComponents();
        showCode();
    });
    // Only the selected component's code is on view; a change to another one is shown when it is
    // selected.
    connect(&m_project, &DevProject::codeChanged, this, [this](int index) {
        if (index == m_project.selectedIndex())
            showCode();
    });
    // The project may have been opened before the signals were connected, so its present state is
    // shown once by hand.
    updateCaption();
    showComponents();
    showCode();
}

QAction *frmDevEnv::commandAction(Command command) const
{
    for (QAction *action : m_commands) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

void frmDevEnv::updateCaption()
{
    const QString program
        = m_sixteenBit ? u"Development Environment (16-bit)"_s : u"Development Environment"_s;
    // Qt shows [*] as an asterisk while the window is marked modified, and as nothing otherwise. A
    // new project in the 16-bit environment gives "Project1 [*] - Development Environment
    // (16-bit)". The title is set first because setWindowModified expects the placeholder in it.
    setWindowTitle(m_project.isOpen() ? projectName() + u" [*] - "_s + program : program);
    setWindowModified(m_project.isChanged());
}

void frmDevEnv::showComponents()
{
    // clear() and setCurrentRow() both emit currentRowChanged; without the flag, emptying the list
    // would select row -1 in the project before selectedIndex is read below.
    m_updating = true;
    m_components->clear();
    for (const DevComponent &component : m_project.components())
        m_components->addItem(component.name + u" ("_s + component.kind + u')');
    m_components->setCurrentRow(m_project.selectedIndex());
    m_updating = false;
}

void frmDevEnv::showCode()
{
    const int selected = m_project.selectedIndex();
    const QString code = selected >= 0 ? m_project.components().at(selected).code : QString();
    m_updating = true;
    m_code->setEnabled(selected >= 0);
    // The text is replaced only when it differs, since setPlainText drops the undo history and
    // moves the cursor to the start.
    if (toStoredText(m_code->toPlainText()) != code)
        m_code->setPlainText(toWidgetText(code));
    QTextCursor cursor = m_code->textCursor();
    // Placed after the text, as the position counts in the new text. The flag is still set, so the
    // move is not written back to the project as a new caret.
    cursor.setPosition(int(toWidgetPosition(code, m_project.caret())));
    m_code->setTextCursor(cursor);
    m_updating = false;
}

void frmDevEnv::codeEdited()
{
    if (m_updating || m_project.selectedIndex() < 0)
        return;
    const QString text = m_code->toPlainText();
    m_updating = true;
    // The code goes in before the caret, which is a position in the new text. Both are converted
    // from the same copy of the widget's text.
    m_project.setCode(m_project.selectedIndex(), toStoredText(text));
    m_project.setCaret(toStoredPosition(text, m_code->textCursor().position()));
    m_updating = false;
}

void frmDevEnv::showStatus(const QString &text)
{
    statusBar()->showMessage(text);
    // Lets the message be painted before long work such as opening a project. User input waits,
    // but other events, such as calls from the bus, may be handled in here, so the caller's state
    // can change.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool frmDevEnv::openProject(const QString &path)
{
    QString error;
    showStatus(u"Opening "_s + path);
    const bool opened = m_project.open(path, error);
    // The status line is emptied before the message box opens, which would otherwise stand over
    // "Opening ...".
    showStatus(QString());
    if (!opened)
        ShowMessage(error);
    return opened;
}

QString frmDevEnv::projectName() const
{
    // A new project is called as its project file will be by default.
    return m_project.hasFile() ? QFileInfo(m_project.fileName()).completeBaseName() : u"Project1"_s;
}

bool frmDevEnv::settleChanges()
{
    // True means that the caller may go on and drop the project's present state. Nothing is asked
    // when there are no changes or when programEnding() holds.
    if (!m_project.isChanged() || programEnding())
        return true;
    const QString name
        = m_project.hasFile() ? QFileInfo(m_project.fileName()).fileName() : projectName();
    const int answer = ShowMessage(u"Save changes to the project '%1'?"_s.arg(name),
                                   MessageButtons::YesNoCancel | MessageButtons::Question);
    if (answer == MessageResponse::Cancel)
        return false;
    // No goes on without saving. Yes goes on only when the save succeeds, so cancelling the file
    // dialog of a project without a file stops the command as well.
    return answer != MessageResponse::Yes || saveProject(false);
}

bool frmDevEnv::saveProject(bool askName)
{
    QString error;
    bool saved = false;
    if (askName || !m_project.hasFile()) {
        // A project without a file is proposed as Project1.vbp, the name its caption already
        // shows.
        const QString proposed
            = m_project.hasFile() ? m_project.fileName() : projectName() + u".vbp"_s;
        const QString path = askFileName(this, {u"Save Project As"_s,
                                                {u"Project Files (*.vbp)"_s, allFilesFilter()},
                                                proposed,
                                                {},
                                                true});
        if (path.isEmpty())
            return false;
        // saveAs calls back with the files it would replace, and the user's answer decides whether
        // it goes on.
        saved = m_project.saveAs(path, error, [](const QStringList &files) {
            return ShowMessage(
                       files.size() == 1
                           ? u"The file '%1' is there already. Replace it?"_s.arg(files.first())
                           : u"These files are there already:\n%1\nReplace them?"_s.arg(
                               files.join(u'\n')),
                       MessageButtons::YesNo | MessageButtons::Question)
                   == MessageResponse::Yes;
        });
    } else {
        saved = m_project.save(error);
    }
    if (!saved) {
        // Empty when the user chose not to replace files: nothing was written.
        if (!error.isEmpty())
            ShowMessage(error);
        return false;
    }
    showStatus(u"Project saved."_s);
    return true;
}

void frmDevEnv::runCommand(int command)
{
    // Open to callers with plain numbers as well as to the menu; an id that is no Command does
    // nothing.
    switch (command) {
    case NewProject:
        if (settleChanges())
            m_project.newProject();
        return;
    case OpenProject: {
        if (!settleChanges())
            return;
        // Without a project file of its own, the question starts at the sample project of
        // the program folder.
        const QString sample = appFolder() + u"/sample/Project1.vbp"_s;
        const QString proposed = m_project.hasFile()         ? m_project.fileName()
                                 : QFileInfo::exists(sample) ? sample
                                                             : QString();
        const QString path = askFileName(this, {u"Open Project"_s,
                                                {u"Project Files (*.vbp)"_s, allFilesFilter()},
                                                proposed,
                                                {},
                                                false});
        if (!path.isEmpty())
            openProject(path);
        return;
    }
    case SaveProject:
    case SaveProjectAs:
        saveProject(command == SaveProjectAs);
        return;
    case Exit:
        // The question about changes is left to closeEvent, which close() leads to; asking here
        // too would put it to the user twice.
        close();
        return;
    default:
        return;
    }
}

void frmDevEnv::closeEvent(QCloseEvent *event)
{
    // Reached from Exit and from the window's own close button alike. Ignoring the event keeps the
    // window open after a cancel or a failed save.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

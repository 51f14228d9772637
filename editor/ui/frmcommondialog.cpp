/*
 * Lets the user walk the catalog's folders and pick or name a wizard in one of them. TreeID is the
 * state everything turns on: showFolder fills both lists, the path box and the Up button from it,
 * and going up or into a folder means changing TreeID and calling showFolder again. Buttons and
 * double-clicked wizards go through runAction, which keeps a second action from starting, while
 * entering a folder only checks the same flag. The answer is left in the public members, and
 * Cancel turns false only when a name has been resolved.
 */
#include "frmcommondialog.h"

#include "frmfolder.h"

#include "core/catalognames.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "editor/catalogbrowser.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmCommonDialog::frmCommonDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmCommonDialog"_s);
    setFont(designFont());
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    m_treeName = place(new QLineEdit(this), u"txtTreeName"_s, twipsRect(795, 45, 4320, 315));
    m_treeName->setReadOnly(true);
    m_treeName->setFocusPolicy(Qt::NoFocus);
    QPalette grey = m_treeName->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    m_treeName->setPalette(grey);
    auto *contents
        = place(new QLabel(u"Contents Of:"_s, this), u"lblContents"_s, twipsRect(45, 75, 750, 255));
    // A font wider than the design's pushes the path box right; its right edge stays.
    if (const int need = contents->sizeHint().width(); need > contents->width()) {
        // QRect's right() is the last pixel inside the label, so adding 3 leaves two clear pixels
        // before the box. qMax lets the box move right only, and setLeft narrows it instead of
        // shifting it.
        contents->resize(need, contents->height());
        QRect box = m_treeName->geometry();
        box.setLeft(qMax(box.left(), contents->geometry().right() + 3));
        m_treeName->setGeometry(box);
    }

    m_toolbar = new Toolbar(this);
    m_toolbar->setGeometry(twipsRect(5250, 60, 1035, 375));
    // One line high, whatever the tip.
    m_toolbar->balloon()->setWordWrap(false);
    // The order matters: showFolder changes the face of entry 0, and toolbarClicked knows the same
    // buttons as 1 and 2.
    m_toolbar->setButtons(
        {ToolbarButton{UpDisabledPicture, 1, 0, u"Up one level"_s, u"go-up"_s},
         ToolbarButton{CreateFolderPicture, 2, 0, u"Create Folder"_s, u"folder-new"_s}});
    connect(m_toolbar, &Toolbar::buttonClicked, this, &frmCommonDialog::toolbarClicked);

    m_outline = place(new QListWidget(this), u"MyOutline"_s, twipsRect(45, 705, 3105, 2400));
    placeLabel(u"&Folders"_s, this, u"lblFolders"_s, twipsRect(45, 450, 3105, 255), m_outline);
    m_list = place(new QListWidget(this), u"MyList"_s, twipsRect(3180, 705, 3105, 2400));
    placeLabel(u"&Wizards"_s, this, u"lblWizards"_s, twipsRect(3180, 450, 3105, 255), m_list);
    connect(m_outline, &QListWidget::itemDoubleClicked, this, &frmCommonDialog::enterFolder);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_wizard->setText(item->text()); });
    // The name goes into the box first because confirmAction reads the box, not the list's
    // selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_wizard->setText(item->text());
        confirm();
    });

    m_wizard = place(new QLineEdit(this), u"txtWizard"_s, twipsRect(45, 3390, 3600, 360));
    // QLineEdit also cuts text set from code to this length, so a longer WizardName from the
    // caller is shortened too.
    m_wizard->setMaxLength(MaxCatalogNameLength);
    placeLabel(u"WIzard &Name:"_s, this, u"lblWizard"_s, twipsRect(45, 3135, 3600, 255), m_wizard);

    m_action[0] = place(new QPushButton(u"&Save"_s, this), u"cmdAction(0)"_s,
                        twipsRect(3990, 3420, 1080, 345));
    m_action[1] = place(new QPushButton(u"Cancel"_s, this), u"cmdAction(1)"_s,
                        twipsRect(5205, 3420, 1080, 345));
    m_action[0]->setDefault(true);
    connect(m_action[0], &QPushButton::clicked, this, &frmCommonDialog::confirm);
    connect(m_action[1], &QPushButton::clicked, this, &frmCommonDialog::reject);
    installHelpKey(this);
}

void frmCommonDialog::showEvent(QShowEvent *event)
{
    // Runs until a folder has been shown once; the caller's members must therefore be set before
    // the first show. The name box is filled before showFolder, which looks there for the wizard
    // to select.
    if (!m_loaded) {
        Cancel = true;
        setWindowTitle(SaveMode ? u"Save As"_s : u"Open"_s);
        m_action[0]->setText(SaveMode ? u"&Save"_s : u"&Open"_s);
        setHelpContext(this, SaveMode ? SaveHelpContext : OpenHelpContext);
        m_wizard->setText(WizardName);
        m_wizard->selectAll();
        m_wizard->setFocus();
        QString error;
        m_loaded = showFolder(error);
        if (!m_loaded && TreeID > 0) {
            // The folder to start in may not be in this catalog (a wizard of another catalog,
            // or a folder deleted since): the root is then shown, so that the user can still
            // choose a place.
            const qint32 first = TreeID;
            TreeID = -1;
            // The message of the first attempt is the one reported if the root fails as well.
            QString ignored;
            m_loaded = showFolder(ignored);
            if (!m_loaded)
                TreeID = first;
        }
        setMousePointer(MousePointer::Default);
        // Cancel is still true here, so the caller sees a cancelled dialog. The reject is queued
        // because exec shows the dialog before it enters its event loop, and the close has to
        // reach that loop.
        if (!m_loaded) {
            ShowMessage(error);
            // A dialog that could not show its folder closes as soon as it comes up.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    QDialog::showEvent(event);
}

// Shows the folder TreeID names. When the read fails, the lists get whatever contents holds and
// the path box keeps its earlier text.
bool frmCommonDialog::showFolder(QString &errorText)
{
    m_outline->clear();
    // Every root value becomes -1: a caller's 0 is read, and later handed back, as -1.
    if (TreeID <= 0)
        TreeID = -1;
    QList<ToolbarButton> buttons = m_toolbar->buttons();
    buttons[0].PictureID = TreeID > 0 ? UpPicture : UpDisabledPicture;
    m_toolbar->setButtons(buttons);
    // Painted at once, as the catalog read below holds up the event loop.
    m_toolbar->repaint();
    FolderContents contents;
    const bool ok = readFolderContents(TreeID, contents, errorText);
    for (const CatalogItem &folder : std::as_const(contents.subfolders)) {
        auto *item = new QListWidgetItem(folder.name, m_outline);
        item->setData(Qt::UserRole, folder.id);
    }
    m_list->clear();
    // The match is exact, including case. Selecting from code does not emit itemClicked, so the
    // typed name stays as it is.
    const QString selectName = trimBlanks(m_wizard->text());
    for (const CatalogItem &wizard : std::as_const(contents.wizards)) {
        auto *item = new QListWidgetItem(wizard.name, m_list);
        item->setData(Qt::UserRole, wizard.id);
        if (wizard.name == selectName)
            m_list->setCurrentItem(item);
    }
    if (!ok)
        return false;
    m_treeName->setText(contents.path);
    // The end of the path stays in view.
    m_treeName->setCursorPosition(qMax(0, int(contents.path.size()) - 1));
    return true;
}

// The id comes from the item's UserRole data, where showFolder put it. This path skips runAction,
// so it tests m_busy itself.
void frmCommonDialog::enterFolder(QListWidgetItem *item)
{
    if (!item || m_busy)
        return;
    TreeID = item->data(Qt::UserRole).toInt();
    QString error;
    if (!showFolder(error))
        ShowMessage(error);
}

void frmCommonDialog::runAction(bool (frmCommonDialog::*action)(QString &errorText))
{
    if (m_busy)
        return;
    m_busy = true;
    QString error;
    bool ok;
    {
        // The inner block ends the hourglass before a message appears. m_busy is cleared only
        // after that message is closed, so no other action starts behind it.
        HourglassGuard hourglass;
        ok = (this->*action)(error);
    }
    if (!ok)
        ShowMessage(error);
    m_busy = false;
}

void frmCommonDialog::toolbarClicked(int index)
{
    if (index == 1)
        upOneLevel();
    else if (index == 2)
        createFolder();
}

void frmCommonDialog::upOneLevel()
{
    runAction(&frmCommonDialog::upAction);
}

void frmCommonDialog::createFolder()
{
    runAction(&frmCommonDialog::createAction);
}

void frmCommonDialog::confirm()
{
    runAction(&frmCommonDialog::confirmAction);
}

// At the root there is nothing to do, which counts as success. TreeID changes only once the parent
// has been found, so a failed lookup leaves the user where they were.
bool frmCommonDialog::upAction(QString &errorText)
{
    if (TreeID <= 0)
        return true;
    qint32 parent = TreeID;
    if (!folderAbove(TreeID, parent, errorText))
        return false;
    TreeID = parent;
    return showFolder(errorText);
}

// The folder is read again however frmFolder was closed; after a cancel this just rebuilds the
// same lists.
bool frmCommonDialog::createAction(QString &errorText)
{
    frmFolder folder(this);
    folder.ParentID = TreeID;
    CenterForm(this, &folder);
    folder.exec();
    return showFolder(errorText);
}

// A failure returns before TreeID, ID and Cancel are touched, and the dialog stays open for
// another try; only WizardName already holds the trimmed text. On success folder and name come
// from the resolved choice, not from the box, and all are set before accept ends the modal loop.
bool frmCommonDialog::confirmAction(QString &errorText)
{
    WizardName = trimBlanks(m_wizard->text());
    WizardChoice choice;
    if (!resolveWizardName(WizardName, TreeID, choice, errorText))
        return false;
    TreeID = choice.folderId;
    WizardName = choice.name;
    ID = choice.wizardId;
    Cancel = false;
    accept();
    return true;
}

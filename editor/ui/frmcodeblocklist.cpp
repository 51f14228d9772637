/*
 * Lists the stored code blocks by name and lets the user open, create or delete one. Buttons,
 * double click, the Delete key and closing all go through run(), which carries out one command at
 * a time and shows its error afterwards. Opening and creating hand over to frmCodeBlockDtl; the
 * list is read again when that dialog reports an inserted block. If the first load fails, the
 * dialog closes itself.
 */
#include "frmcodeblocklist.h"

#include "developmentpictures.h"
#include "frmcodeblockdtl.h"

#include "core/codeblock.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmCodeBlockList::frmCodeBlockList(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmCodeBlockList"_s);
    setWindowTitle(u"CodeBlock"_s);
    setFont(designFont());
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    m_name = place(new QLineEdit(this), u"txtName"_s, twipsRect(780, 15, 5085, 360));
    m_name->setMaxLength(frmCodeBlockDtl::MaxNameLength);
    placeLabel(u"&Name:"_s, this, u"lblName"_s, twipsRect(60, 60, 690, 255), m_name);
    m_list = place(new QListWidget(this), u"MyList"_s, twipsRect(30, 450, 6480, 2985));
    // Lets eventFilter() see the Delete key before the list handles it.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // The item is null when the list loses its current item, as when LoadList() clears it; the
        // name box then keeps its text.
        if (item)
            m_name->setText(item->text());
    });
    // Clicking the item that is already current does not change it, so the name is copied here
    // too, replacing whatever was typed since.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_name->setText(item->text()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_name->setText(item->text());
        run(Command::Open);
    });

    m_toolbar = new Toolbar(this);
    m_toolbar->setGeometry(twipsRect(5955, 0, 540, 375));
    QPalette grey = m_toolbar->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    m_toolbar->setPalette(grey);
    m_toolbar->setAutoFillBackground(true);
    m_toolbar->balloon()->setFont(designFont());
    // The toolbar has a single button, so the id it sends is not looked at.
    connect(m_toolbar, &Toolbar::buttonClicked, this, [this](int) { run(Command::New); });

    m_action[0] = place(new QPushButton(u"&Open"_s, this), u"cmdAction(0)"_s,
                        twipsRect(4200, 3510, 1080, 345));
    m_action[1] = place(new QPushButton(u"&Close"_s, this), u"cmdAction(1)"_s,
                        twipsRect(5400, 3510, 1080, 345));
    m_action[0]->setDefault(true);
    connect(m_action[0], &QPushButton::clicked, this, [this] { run(Command::Open); });
    connect(m_action[1], &QPushButton::clicked, this, [this] { run(Command::Close); });

    setHelpContext(this, HelpContext);
    installHelpKey(this);
}

void frmCodeBlockList::showEvent(QShowEvent *event)
{
    if (!m_loadTried) {
        m_loadTried = true;
        QString error;
        if (LoadList(QString(), error)) {
            // One line high, whatever the tip.
            m_toolbar->balloon()->setWordWrap(false);
            m_toolbar->setPictures({{NewPicture, developmentPicture(NewPicture)}});
            m_toolbar->setButtons({ToolbarButton{NewPicture, 1, 0, u"New CodeBlock"_s, {}}});
            m_loaded = true;
        } else {
            ShowMessage(error);
            // A list that could not load closes as soon as it comes up.
            QMetaObject::invokeMethod(
                this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
        }
        setMousePointer(MousePointer::Default);
    }
    QDialog::showEvent(event);
}

bool frmCodeBlockList::LoadList(const QString &szDefault, QString &Msg)
{
    QList<CodeBlockEntry> entries;
    if (!codeBlockNames(entries, Msg))
        return false;
    // Cleared only after the names have been read, so a failed read leaves the old entries in
    // place.
    m_list->clear();
    const QString selectName = trimBlanks(szDefault);
    for (const CodeBlockEntry &entry : std::as_const(entries)) {
        auto *item = new QListWidgetItem(entry.name, m_list);
        item->setData(Qt::UserRole, entry.id);
        // The match is exact, including case; making the item current also puts its name into the
        // name box.
        if (entry.name == selectName)
            m_list->setCurrentItem(item);
    }
    return true;
}

bool frmCodeBlockList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        run(Command::Delete);
        // The key press ends here and does not reach the list.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCodeBlockList::reject()
{
    // QDialog sends Escape here; going through run() means it is ignored while another command is
    // under way.
    run(Command::Close);
}

void frmCodeBlockList::run(Command command)
{
    if (m_busy)
        return;
    // Stays set while the detail dialog or a message box runs its own event loop, so commands
    // arriving from there are dropped.
    m_busy = true;
    QString error;
    bool ok = true;
    {
        HourglassGuard hourglass;
        switch (command) {
        case Command::New:
            ok = edit(QString(), true, error);
            break;
        case Command::Open:
            ok = edit(m_name->text(), false, error);
            break;
        case Command::Delete:
            ok = deleteSelected(error);
            break;
        case Command::Close:
            // Calls done() directly, because reject() would come back to run() and be dropped by
            // m_busy.
            QDialog::done(QDialog::Rejected);
            break;
        }
    }
    if (!ok)
        ShowMessage(error);
    m_busy = false;
}

bool frmCodeBlockList::edit(const QString &name, bool modeNew, QString &errorText)
{
    frmCodeBlockDtl detail(this);
    detail.CodeBlockName = name;
    detail.ModeNew = modeNew;
    CenterForm(this, &detail);
    detail.exec();
    // The result of exec() does not matter: a block may have been created even though the dialog
    // was then closed without a further save.
    if (!detail.RefreshRequired)
        return true;
    return LoadList(detail.CodeBlockName, errorText);
}

bool frmCodeBlockList::deleteSelected(QString &errorText)
{
    QListWidgetItem *item = m_list->currentItem();
    // An item can be current without being selected; Delete then does nothing and counts as
    // success.
    if (!item || !item->isSelected())
        return true;
    const QString name = item->text();
    if (ShowMessage(u"Delete codeblock '"_s + name + u"'"_s,
                    MessageButtons::YesNo | MessageButtons::Question
                        | MessageButtons::DefaultButton2,
                    u"CodeBlock - Delete"_s)
        != MessageResponse::Yes)
        return true;
    // The row goes only after the stored block has been deleted, so on failure the list still
    // shows it.
    if (!codeBlockDelete(name, errorText))
        return false;
    const int row = m_list->row(item);
    // takeItem() hands the item over to the caller, so it has to be deleted here; the row was read
    // beforehand because item is invalid afterwards.
    delete m_list->takeItem(row);
    // Selects the entry that moved up, or the new last one: with 5 entries, deleting row 1 selects
    // row 1 again, while deleting row 4 leaves 4 entries and selects row 3.
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMin(row, m_list->count() - 1));
    return true;
}

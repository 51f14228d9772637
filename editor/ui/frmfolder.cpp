/*
 * Asks for a name and creates a catalog folder below ParentID. The first show copies ParentID into
 * m_node and puts the parent's path into the title, so the caller must set it before showing; OK
 * adds the name and passes the node to DBCreateFolder().
 */
#include "frmfolder.h"

#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/designform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmFolder::frmFolder(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmFolder"_s);
    setFont(designFont());
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    m_folder = place(new QLineEdit(this), u"txtFolder"_s, twipsRect(870, 120, 3975, 405));
    placeLabel(u"&Folder"_s, this, u"lblFolder"_s, twipsRect(120, 165, 700, 315), m_folder);
    m_action[0]
        = place(new QPushButton(u"OK"_s, this), u"MyAction(0)"_s, twipsRect(4965, 120, 1080, 345));
    m_action[1] = place(new QPushButton(u"Cancel"_s, this), u"MyAction(1)"_s,
                        twipsRect(4965, 540, 1080, 345));
    m_action[0]->setDefault(true);
    connect(m_action[0], &QPushButton::clicked, this, &frmFolder::ok);
    connect(m_action[1], &QPushButton::clicked, this, &frmFolder::reject);
}

void frmFolder::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        m_node = TreeClass();
        m_node.ParentID = ParentID;
        setMousePointer(MousePointer::Default);
        QString path;
        QString error;
        // A path that can't be read does not stop the dialog: the title then shows an empty name
        // between the quotes.
        if (!DBFolderPath(error, path, ParentID, false))
            path.clear();
        setWindowTitle(u"Create Folder in '"_s + path + u"'"_s);
        m_folder->setFocus();
    }
    QDialog::showEvent(event);
}

void frmFolder::ok()
{
    // Ignores a further OK while the creation or its error message is still running.
    if (m_busy)
        return;
    m_busy = true;
    m_node.Name = trimBlanks(m_folder->text());
    QString error;
    // On failure the typed name stays in the box, to be corrected and tried again.
    const bool created = DBCreateFolder(error, m_node);
    if (created)
        accept();
    else
        ShowMessage(error);
    m_busy = false;
}

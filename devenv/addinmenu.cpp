/*
 * Keeps a tree of menu entries in which each entry is the QObject child of the submenu that holds
 * it, so deleting an entry deletes what lies below it. append and remove climb to the top item and
 * send changed from there, so a listener needs to watch only that one.
 */
#include "addinmenu.h"

using namespace Qt::StringLiterals;

AddInMenuItem::AddInMenuItem(Kind kind, const QString &caption, const QString &owner,
                             AddInMenuItem *parentMenu)
    : QObject(parentMenu)
    , m_kind(kind)
    , m_caption(caption)
    , m_owner(owner)
    , m_parentMenu(parentMenu)
{}

AddInMenuItem *AddInMenuItem::top()
{
    AddInMenuItem *item = this;
    while (item->m_parentMenu)
        item = item->m_parentMenu;
    return item;
}

AddInMenuItem *AddInMenuItem::append(Kind kind, const QString &caption, const QString &owner)
{
    if (!isSubmenu())
        return nullptr;
    auto *entry = new AddInMenuItem(kind, caption, owner, this);
    m_entries.append(entry);
    Q_EMIT top()->changed();
    return entry;
}

AddInMenuItem *AddInMenuItem::addMenu(const QString &caption, const QString &owner)
{
    return append(Kind::Submenu, caption, owner);
}

AddInMenuItem *AddInMenuItem::add(const QString &caption, const QString &owner)
{
    return append(Kind::Command, caption, owner);
}

bool AddInMenuItem::remove(AddInMenuItem *entry)
{
    if (!m_entries.removeOne(entry))
        return false;
    delete entry;
    Q_EMIT top()->changed();
    return true;
}

int AddInMenuItem::removeOwnedBy(const QString &owner)
{
    int removed = 0;
    // The loop walks a copy because it takes entries out of m_entries.
    const QList<AddInMenuItem *> entries = m_entries;
    for (AddInMenuItem *entry : entries) {
        if (entry->owner() == owner) {
            m_entries.removeOne(entry);
            delete entry;
            ++removed;
        } else {
            removed += entry->removeOwnedBy(owner);
        }
    }
    // The nested calls have a parent menu and stay silent, so a call on the top menu sends changed
    // once, however many entries went.
    if (removed && !m_parentMenu)
        Q_EMIT changed();
    return removed;
}

void AddInMenuItem::trigger()
{
    if (m_kind == Kind::Command)
        Q_EMIT triggered();
}

AddInMenu::AddInMenu(QObject *parent)
    : AddInMenuItem(Kind::Submenu, u"&Add-Ins"_s, QString(), nullptr)
{
    // Sets only the QObject parent; m_parentMenu stays null, which is what makes top() stop here.
    setParent(parent);
}

#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One entry of the Add-Ins menu: a command, or a submenu with entries of its own. Each entry
// made by a program on the bus remembers that program (its unique bus name), so that the
// entries of a program that has gone can be taken away.
class AddInMenuItem : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Command, Submenu };

    AddInMenuItem(Kind kind, const QString &caption, const QString &owner,
                  AddInMenuItem *parentMenu);

    Kind kind() const { return m_kind; }
    bool isSubmenu() const { return m_kind == Kind::Submenu; }
    QString caption() const { return m_caption; }
    QString owner() const { return m_owner; }
    AddInMenuItem *parentMenu() const { return m_parentMenu; }
    const QList<AddInMenuItem *> &entries() const { return m_entries; }

    // A new entry at the end of this submenu.
    AddInMenuItem *addMenu(const QString &caption, const QString &owner);
    AddInMenuItem *add(const QString &caption, const QString &owner);
    // Takes away an entry of this submenu with its own entries; false when it is not one.
    bool remove(AddInMenuItem *entry);
    // Takes away every entry, at any depth, that `owner` made; gives how many went.
    int removeOwnedBy(const QString &owner);

    // The user chose this command.
    void trigger();

Q_SIGNALS:
    void triggered();
    // Entries were added or taken away somewhere below this submenu (sent by the top menu).
    void changed();

private:
    AddInMenuItem *append(Kind kind, const QString &caption, const QString &owner);
    AddInMenuItem *top();

    Kind m_kind;
    QString m_caption;
    QString m_owner;
    AddInMenuItem *m_parentMenu;
    QList<AddInMenuItem *> m_entries;
};

// The Add-Ins menu itself: the top submenu, which no program owns.
class AddInMenu : public AddInMenuItem
{
    Q_OBJECT
public:
    explicit AddInMenu(QObject *parent = nullptr);
};

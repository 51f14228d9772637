#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// The library programs that show their window on the session bus. The first holds the bus
// name QuorvaneTesseloLibrary.Window; the others queue for it, so that it passes on when the
// first ends. The holder answers Activate at /Window by bringing its window to the front. The
// name and the object are held by a connection of their own, since the program's automation
// server takes every path of the program's connection.
class LibraryInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "QuorvaneTesseloLibrary.Window")

public:
    static QString busName();    // "QuorvaneTesseloLibrary.Window"
    static QString objectPath(); // "/Window"

    // `bus` is the program's connection to the session bus.
    explicit LibraryInstance(const QDBusConnection &bus, QObject *parent = nullptr);
    ~LibraryInstance() override;

    // Another program shows its library window on the bus.
    bool otherRunning() const;
    // Asks the program that holds the name to bring its window to the front; false when none
    // answered.
    bool activateOther() const;
    // This program shows its window: it takes its place in the queue for the name and answers
    // Activate with `activate`.
    void claim(std::function<void()> activate);
    // The window is gone.
    void withdraw();

public Q_SLOTS:
    Q_SCRIPTABLE void Activate();

private:
    QDBusConnection m_bus;
    QString m_connectionName; // of the connection that holds the name while claimed
    std::function<void()> m_activate;
    bool m_claimed = false;
};

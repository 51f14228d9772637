#pragma once

#include "automation/objectref.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>

class Application;

// The handler of one entry of the add-in's submenu: the environment calls AfterClick each
// time the entry is chosen, and the handler does what its ClassType says.
class MenuEvent : public QObject
{
    Q_OBJECT
public:
    enum Type : qint16 { OpenLibrary = 1, OpenEditor = 2, RefreshFavorites = 3, RunWizard = 4 };

    // Its commands reach the servers on `bus` and hand on `vbVersion` as the environment's bit
    // size.
    MenuEvent(const QDBusConnection &bus, qint16 vbVersion, QObject *parent = nullptr);

    ObjectRef VbInstance;
    qint16 ClassType = 0;
    QString FileName;             // for RunWizard: the wizard's catalog path
    QPointer<Application> Parent; // for RefreshFavorites

    // Shows the hourglass while the command runs; every failure is ignored.
    void AfterClick();

private:
    QDBusConnection m_bus;
    qint16 m_vbVersion;
};

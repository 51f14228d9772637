#pragma once

#include "automation/automationclient.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class DevEnvObjects;

// Loads and unloads the add-ins: creates each by its class name through automation and calls
// its ConnectAddIn with the environment object; DisconnectAddIn when it is unloaded. Calls to
// an add-in are bounded in time, so that one that hangs cannot hold up the environment, and
// an add-in that leaves the bus while connected loses its menu entries, with a message.
class AddInHost : public QObject
{
    Q_OBJECT
public:
    explicit AddInHost(DevEnvObjects &objects, QObject *parent = nullptr);
    ~AddInHost() override;

    // Connects each add-in; one that fails is reported and left out.
    void connectAll(const QStringList &classNames);
    void disconnectAll();
    QStringList connectedAddIns() const;

Q_SIGNALS:
    // The environment's status line.
    void status(const QString &text);

private:
    struct Loaded
    {
        QString className;
        QString owner; // its program's unique bus name
        AutomationObject object;
    };

    bool connectOne(const QString &className, QString &errorText);
    void gone(const QString &owner);

    DevEnvObjects &m_objects;
    std::vector<Loaded> m_loaded;
    QString m_connecting; // the owner whose ConnectAddIn runs: its failure is reported there
};

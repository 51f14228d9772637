#pragma once

#include "automation/objectref.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class AutomationServer;

// A development environment of a test's own, served on the bus: one open project with one
// selected component. It records what the engine puts into the project.
class TestEnvironment : public QObject
{
    Q_OBJECT
public:
    explicit TestEnvironment(AutomationServer &server, QObject *parent = nullptr);

    ObjectRef ref() const { return m_ref; }

    QString projectFile = QStringLiteral("/home/user/Project1/Project1.vbp");
    bool hasProject = true;
    QString componentName = QStringLiteral("Form1");
    bool failInsert = false;
    bool failAdd = false;

    struct Insertion
    {
        QString path;
        QString text; // the file's text when it was inserted
    };
    QList<Insertion> inserted;
    QStringList added;

private:
    ObjectRef m_ref;
};

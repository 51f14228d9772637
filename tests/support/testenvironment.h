#pragma once

#include "automation/objectref.h"
#include "devenv/projectaccess.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class AddInMenu;
class AutomationServer;
class DevEnvObjects;

// A development environment of a test's own, served on the bus through the development
// environment's own object model: one open project with one selected component, whose file
// and name the test chooses and which can be told to refuse. It records what the engine puts
// into the project.
class TestEnvironment : public QObject, public ProjectAccess
{
    Q_OBJECT
public:
    explicit TestEnvironment(AutomationServer &server, QObject *parent = nullptr);
    ~TestEnvironment() override;

    ObjectRef ref() const;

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

    bool isOpen() const override { return hasProject; }
    QString fileName() const override { return projectFile; }
    int selectedIndex() const override { return 0; }
    QString componentNameAt(int index) const override;
    bool insertFile(int index, const QString &path, QString &errorText) override;
    bool addFile(const QString &path, QString &errorText) override;

private:
    std::unique_ptr<AddInMenu> m_menu;
    std::unique_ptr<DevEnvObjects> m_objects;
};

/*
 * Serves a pretend project through DevEnvObjects, which receives this object as its project
 * access. Files put into the project end up in lists for the test to inspect.
 */
#include "testenvironment.h"

#include "devenv/addinmenu.h"
#include "devenv/server/devenvobjects.h"

#include <QFile>

using namespace Qt::StringLiterals;

TestEnvironment::TestEnvironment(AutomationServer &server, QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<AddInMenu>())
    , m_objects(std::make_unique<DevEnvObjects>(server, *this, *m_menu))
{}

TestEnvironment::~TestEnvironment()
{
    // Released here, while this object and the menu, both handed to it at construction, are still
    // whole.
    m_objects.reset();
}

ObjectRef TestEnvironment::ref() const
{
    return m_objects->applicationRef();
}

QString TestEnvironment::componentNameAt(int index) const
{
    return index == 0 ? componentName : QString();
}

bool TestEnvironment::insertFile(int, const QString &path, QString &errorText)
{
    QFile file(path);
    // An unreadable file fails like a requested refusal, with the same message and nothing
    // recorded. addFile, in contrast, records the path without opening the file.
    if (failInsert || !file.open(QIODevice::ReadOnly)) {
        errorText = u"InsertFile failed"_s;
        return false;
    }
    inserted.append({path, QString::fromUtf8(file.readAll())});
    return true;
}

bool TestEnvironment::addFile(const QString &path, QString &errorText)
{
    if (failAdd) {
        errorText = u"AddFile failed"_s;
        return false;
    }
    added.append(path);
    return true;
}

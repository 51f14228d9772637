#pragma once

#include <QString>

#include <memory>

// The development environment's object as the suite uses it: the active project's file, and
// putting generated text into the project. Every call may fail with a message.
class DevEnvironment
{
public:
    virtual ~DevEnvironment() = default;

    // ActiveProject.FileName: the full path of the open project's file.
    virtual bool activeProjectFileName(QString &fileName, QString &errorText) = 0;
    // ActiveProject.SelectedComponents.Item(0).InsertFile(path), then its Name.
    virtual bool insertFile(const QString &path, QString &componentName, QString &errorText) = 0;
    // ActiveProject.AddFile(path).
    virtual bool addFile(const QString &path, QString &errorText) = 0;
};

using DevEnvironmentRef = std::shared_ptr<DevEnvironment>;

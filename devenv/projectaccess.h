#pragma once

#include <QString>

// What the environment's object model reaches of the open project: its file, the selected
// component, and putting files into it. Every change may fail with a message.
class ProjectAccess
{
public:
    virtual ~ProjectAccess() = default;

    virtual bool isOpen() const = 0;
    virtual QString fileName() const = 0;
    // -1 when no component is selected.
    virtual int selectedIndex() const = 0;
    // Empty for an index that is no component.
    virtual QString componentNameAt(int index) const = 0;
    virtual bool insertFile(int index, const QString &path, QString &errorText) = 0;
    virtual bool addFile(const QString &path, QString &errorText) = 0;
};

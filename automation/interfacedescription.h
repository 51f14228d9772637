#pragma once

#include <QString>
#include <QStringList>

class AutomationClass;

// What one object path of a program holds, for its introspection data.
struct IntrospectedNode
{
    const AutomationClass *cls = nullptr; // the class of the object at the path, if any
    bool factory = false;                 // the path serves CreateObject
    QStringList children;                 // the next element of each object path below it
};

// The introspection document of a path, written as D-Bus libraries write theirs: the
// object's class interface in member order with its help strings and the
// EmitsChangedSignal annotations, the automation interface, and the standard interfaces
// with all their members, so that clients that build their calls from it work unchanged.
QString introspectionXml(const IntrospectedNode &node);

#pragma once

#include "automation/automationclass.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the objects of a stand-in server were handed: each property write they took, in order,
// the writes they refused, and the calls of Execute.
struct StandInVisit
{
    QStringList refuse; // properties whose writes fail
    QList<QPair<QString, QVariant>> taken;
    QStringList refused;
    int executed = 0;
};

class StandInObject : public QObject
{
public:
    explicit StandInObject(StandInVisit &visit)
        : visit(visit)
    {}
    StandInVisit &visit;
};

// A server class of the tests' own under a class name of the suite, with write-only properties
// of the names given (ID, Name, VBInstance, VBVersion, with the suite's types) and Execute
// (taking the object's own reference when `executeTakesObject`, as the engine's does). Its
// objects record what they are handed in the StandInVisit they are made with.
AutomationClass standInClass(const QString &className, const QStringList &properties,
                             bool executeTakesObject = false);

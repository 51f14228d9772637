#pragma once

#include "automation/automationclass.h"

#include <QObject>

// What an editor served on a test's bus was given.
struct EditorVisit
{
    int made = 0;
    qint32 id = 0;
    bool executed = false;
    bool refuse = false;    // Execute fails
    bool refuseKey = false; // setting ID fails
};

// An editor of the test's own under the editor's class name, with only the members the tests
// look at (ID and Execute; it has no VBInstance or VBVersion, so it refuses an environment): it
// records its visit and, when told to, refuses the wizard with a reason of two lines.
class StandInEditor : public QObject
{
public:
    explicit StandInEditor(EditorVisit &visit)
        : visit(visit)
    {
        ++visit.made;
    }
    EditorVisit &visit;
};

const AutomationClass &standInEditorClass();

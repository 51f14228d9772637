#pragma once

#include "core/devenvironment.h"

#include <QObject>

// The editor's automation class. Its properties, all write-only, go into the process's
// record (editorProcess()), which every object and the development window share; Execute
// shows the development window, ShutDown runs its Exit command.
class EditorClass : public QObject
{
    Q_OBJECT
public:
    explicit EditorClass(QObject *parent = nullptr);

    void setVBInstance(const DevEnvironmentRef &environment);
    void setVBVersion(qint16 version);
    // The wzd_id of the wizard the window loads; 0 opens a new wizard.
    void setID(qint32 id);

    // Shows the development window, loading the wizard named by ID when the window is new;
    // an open window is brought to the front without loading anything.
    void Execute();
    // Exit (MenuClick(118)) on the open window: it closes unless the user keeps it.
    void ShutDown();
};

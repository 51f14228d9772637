#pragma once

#include "core/devenvironment.h"

#include <QObject>

class LibraryHost;

// The library's automation object. Its properties are the process's: every object of the
// process shows the one window.
class LibraryClass : public QObject
{
    Q_OBJECT

public:
    explicit LibraryClass(LibraryHost &host, QObject *parent = nullptr);

    void setVBInstance(DevEnvironmentRef environment);
    void setVBVersion(qint16 version);
    // Shows the window; asks first when another library program shows its own.
    void Execute();
    // The Exit command of the window.
    void ShutDown();

private:
    LibraryHost &m_host;
};

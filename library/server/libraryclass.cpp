/*
 * Takes the calls on the library object, keeping environment and version in the process-wide state
 * and leaving the window to the host.
 */
#include "libraryclass.h"

#include "libraryhost.h"

#include "library/libraryprocess.h"

LibraryClass::LibraryClass(LibraryHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

void LibraryClass::setVBInstance(DevEnvironmentRef environment)
{
    libraryProcess().VBInstance = std::move(environment);
}

void LibraryClass::setVBVersion(qint16 version)
{
    libraryProcess().VBVersion = version;
}

void LibraryClass::Execute()
{
    const LibraryHost::SecondStart start = m_host.askAboutOtherInstance();
    // None and Go both go on to the window; after Handed the host has already called for the
    // program's end.
    if (start == LibraryHost::SecondStart::Handed || start == LibraryHost::SecondStart::Stopped)
        return;
    m_host.showWindowAfterCall();
}

void LibraryClass::ShutDown()
{
    m_host.shutDown();
}

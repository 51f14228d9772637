/*
 * Holds no state of its own: the setters write the shared record, so with several objects the last
 * writer wins, and a new window needs its values set before Execute.
 */
#include "editorclass.h"

#include "developmentwindow.h"

#include "editor/developmentmenus.h"
#include "editor/editorprocess.h"
#include "editor/ui/frmcreatewiz.h"

EditorClass::EditorClass(QObject *parent)
    : QObject(parent)
{}

void EditorClass::setVBInstance(const DevEnvironmentRef &environment)
{
    editorProcess().vbInstance = environment;
}

void EditorClass::setVBVersion(qint16 version)
{
    editorProcess().vbVersion = version;
}

void EditorClass::setID(qint32 id)
{
    editorProcess().wizardKeyToOpen = id;
}

void EditorClass::Execute()
{
    showDevelopmentWindow();
}

void EditorClass::ShutDown()
{
    // Without a window there is nothing to exit.
    if (frmCreateWiz *window = developmentWindow())
        window->MenuClick(DevCommand::Exit);
}

#include "pagechanges.h"

#include "catalogchecks.h"
#include "myoutline.h"

#include "core/catalogdb.h"
#include "core/catalognames.h"
#include "core/textutil.h"
#include "core/treeclass.h"
#include "core/wizardrecord.h"

bool createFolderNamed(MyOutline &outline, OutlineWindow &window, TreeClass &folder,
                       const QString &typed, QString &errorText)
{
    folder.Name = trimBlanks(typed);
    return outline.DBUpdateTree(window, MyOutline::CreateFolderNode, errorText, folder);
}

bool renameFolderTo(MyOutline &outline, OutlineWindow &window, TreeClass &folder,
                    const QString &typed, QString &errorText)
{
    folder.Name = trimBlanks(typed);
    return outline.DBUpdateTree(window, MyOutline::RenameFolderNode, errorText, folder);
}

bool renameWizardTo(WizardRecord &wizard, const QString &typed, QString &errorText)
{
    const QString name = trimBlanks(typed);
    if (!checkCatalogName(CatalogName::Wizard, name, errorText))
        return false;
    const DBLoginScope login; // one open file for the check, the read and the write
    if (!login.ok(errorText))
        return false;
    // WizardSave writes a wizard whose row has gone anew; a rename must not bring it back.
    if (!wizardStillThere(wizard.ID, wizard.Name, errorText))
        return false;
    WizardRecord current;
    current.ID = wizard.ID;
    if (!WizardLoad(current, errorText))
        return false;
    current.Name = name;
    bool cancelled = false;
    // Its own key as the existing one: the row is updated in place, without a question.
    if (!WizardSave(current, current.ID, cancelled, errorText))
        return false;
    wizard = current;
    return true;
}

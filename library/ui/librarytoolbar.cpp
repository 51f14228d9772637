/*
 * One table drives the whole toolbar: the button list, the pictures and the command lookup read
 * the same rows, so a button is added or changed in one place. The builders pass on each row's
 * picture id, while the lookup goes by the row's position.
 */
#include "librarytoolbar.h"

#include "librarycommands.h"

#include "core/ui/toolbarfaces.h"

using namespace Qt::StringLiterals;

namespace {

struct ToolbarEntry
{
    qint16 picture;
    qint16 group;
    const char16_t *tip;
    ToolbarFace face;
    int outlineCommand;
    int listCommand;
};

using namespace LibraryCommand;

// The order of the rows counts: moving one changes which index runs which command. Only the first
// two rows give the two panes different commands.
constexpr ToolbarEntry buttons[] = {
    {101, 1, u"New", ToolbarFace::New, NewFolder, NewWizard},
    {102, 2, u"Open", ToolbarFace::Open, ExpandBranch, OpenWizard},
    {103, 2, u"Execute Wizard", ToolbarFace::Execute, ExecuteWizard, ExecuteWizard},
    {104, 3, u"Cut", ToolbarFace::Cut, Cut, Cut},
    {105, 3, u"Copy", ToolbarFace::Copy, Copy, Copy},
    {106, 3, u"Paste", ToolbarFace::Paste, Paste, Paste},
    {107, 3, u"Delete", ToolbarFace::Delete, Delete, Delete},
    {108, 4, u"Properties", ToolbarFace::Properties, Properties, Properties},
    {109, 4, u"Rename", ToolbarFace::Rename, Rename, Rename},
};

} // namespace

QList<ToolbarButton> libraryToolbarButtons()
{
    QList<ToolbarButton> table;
    for (const ToolbarEntry &b : buttons)
        table.append(ToolbarButton{b.picture, b.group, 0, QString::fromUtf16(b.tip), QString()});
    return table;
}

QHash<qint16, QIcon> libraryToolbarPictures()
{
    QHash<qint16, QIcon> pictures;
    for (const ToolbarEntry &b : buttons)
        pictures.insert(b.picture, toolbarFace(b.face));
    return pictures;
}

int libraryToolbarCommand(int index, bool listActive)
{
    // Index 2 reads row 1, which gives OpenWizard for the list and ExpandBranch for the outline; 0
    // and 10 give 0.
    if (index < 1 || index > int(std::size(buttons)))
        return 0;
    const ToolbarEntry &b = buttons[index - 1];
    return listActive ? b.listCommand : b.outlineCommand;
}

#include "librarytoolbar.h"

#include "librarycommands.h"

using namespace Qt::StringLiterals;

namespace {

struct ToolbarEntry
{
    qint16 picture;
    qint16 group;
    const char16_t *tip;
    const char16_t *icon; // the desktop theme's face
    int outlineCommand;
    int listCommand;
};

using namespace LibraryCommand;

constexpr ToolbarEntry buttons[] = {
    {101, 1, u"New", u"folder-new", NewFolder, NewWizard},
    {102, 2, u"Open", u"document-open", ExpandBranch, OpenWizard},
    {103, 2, u"Execute Wizard", u"media-playback-start", ExecuteWizard, ExecuteWizard},
    {104, 3, u"Cut", u"edit-cut", Cut, Cut},
    {105, 3, u"Copy", u"edit-copy", Copy, Copy},
    {106, 3, u"Paste", u"edit-paste", Paste, Paste},
    {107, 3, u"Delete", u"edit-delete", Delete, Delete},
    {108, 4, u"Properties", u"document-properties", Properties, Properties},
    {109, 4, u"Rename", u"edit-rename", Rename, Rename},
};

} // namespace

QList<ToolbarButton> libraryToolbarButtons()
{
    QList<ToolbarButton> table;
    for (const ToolbarEntry &b : buttons)
        table.append(ToolbarButton{b.picture, b.group, 0, QString::fromUtf16(b.tip),
                                   QString::fromUtf16(b.icon)});
    return table;
}

int libraryToolbarCommand(int index, bool listActive)
{
    if (index < 1 || index > int(std::size(buttons)))
        return 0;
    const ToolbarEntry &b = buttons[index - 1];
    return listActive ? b.listCommand : b.outlineCommand;
}

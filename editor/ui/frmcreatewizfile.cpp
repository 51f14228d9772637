// The development window's wizard: capturing the text, a new wizard, the question before the
// text is discarded, opening, saving, the properties and the list of recent wizards.

#include "frmcreatewiz.h"

#include "frmcommondialog.h"

#include "core/catalogfolders.h"
#include "core/crlf.h"
#include "core/favorites.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/frmproperties.h"
#include "core/ui/textboxes.h"
#include "editor/developmentmenus.h"
#include "editor/recentwizards.h"

#include <QAction>
#include <QPlainTextEdit>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The fields a failed save puts back.
struct SavedPlace
{
    // Taken before a save overwrites the name and folder in the record. Text and Changed are not
    // copied, so a restore leaves the captured edits in place.
    explicit SavedPlace(const WizardRecord &wizard)
        : name(wizard.Name)
        , treeId(wizard.TreeID)
        , id(wizard.ID)
        , exists(wizard.Exists)
    {}
    void restore(WizardRecord &wizard) const
    {
        wizard.Name = name;
        wizard.TreeID = treeId;
        wizard.ID = id;
        wizard.Exists = exists;
    }
    QString name;
    qint32 treeId;
    qint32 id;
    bool exists;
};

} // namespace

// Builds the entry as folder path, backslash and trimmed name: folder A\B and name "Wizard" give
// A\B\Wizard. openRecent later hands this string to WizardResolve to get the wizard's key back.
// When the folder cannot be found, the list stays unchanged and errorText goes to the caller.
bool frmCreateWiz::addToRecent(QString &errorText)
{
    QString path;
    if (!DBFolderPath(errorText, path, m_wizard.TreeID, false))
        return false;
    QString entry = path + u'\\' + trimBlanks(m_wizard.Name);
    UpdateMenu(entry);
    return true;
}

QString frmCreateWiz::capturedText(bool *changed) const
{
    // Blanks at the very end are no change; tabs and line breaks are. The stored text is
    // compared as the text area gives it back, so that a lone CR or LF of a text that another
    // tool wrote is no change either.
    const QString text = rightTrimBlanks(toStoredText(boxText(m_text->document())));
    const QString shown = toWidgetText(m_wizard.Text).replace(u'\r', u'\n');
    const bool differs = text != rightTrimBlanks(toStoredText(shown));
    if (changed)
        *changed = differs;
    // With "abc  " in the record and "abc" in the text area, the record's own text comes back,
    // blanks included. With "abcd  " in the area the result is "abcd", since a changed text is
    // returned trimmed.
    return differs ? text : m_wizard.Text;
}

// Only ever sets Changed, never clears it: a change made earlier, such as one from the Properties
// dialog, must survive a capture that finds the text unaltered.
void frmCreateWiz::PageCapture()
{
    bool changed = false;
    QString text = capturedText(&changed);
    if (changed) {
        m_wizard.Text = std::move(text);
        m_wizard.Changed = true;
    }
}

// Resets the record only; the caller must then call showWizard to bring the window in line.
// Unsaved edits are lost here, so OKToClear has to come first where they matter. TreeID is left
// alone, so the next file dialog starts in the folder of the previous wizard.
void frmCreateWiz::WizardNew(QString &Msg)
{
    Q_UNUSED(Msg)
    const EditorSettings &settings = editorSettings();
    m_wizard.Name = u"Wizard"_s;
    m_wizard.Description.clear();
    m_wizard.Help.clear();
    m_wizard.Text.clear();
    m_wizard.Exists = false;
    m_wizard.Changed = false;
    // ID 0 marks a wizard without a place in the catalog. It makes WizardSavePrompt ask for one
    // even on a plain Save.
    m_wizard.ID = 0;
    m_wizard.LeftDelimiter = settings.leftDelimiter;
    m_wizard.RightDelimiter = settings.rightDelimiter;
    m_wizard.AddIn16 = 0;
    m_wizard.AddIn32 = 0;
}

// True means that the caller may replace the wizard: nothing was changed, the user gave up the
// changes, or they were saved. Any other outcome, including a failed save, gives false.
bool frmCreateWiz::OKToClear()
{
    PageCapture();
    if (!m_wizard.Changed)
        return true;
    const int answer = ShowMessage(u"This wizard has been modified, do you want to save changes."_s,
                                   MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                                   u"Save Wizard"_s);
    // Changed stays set. If the user then cancels the Open dialog, the wizard is still there and
    // the question comes again next time.
    if (answer == MessageResponse::No)
        return true;
    if (answer != MessageResponse::Yes)
        return false;
    bool cancelled = false;
    QString message;
    bool saved;
    {
        HourglassGuard hourglass;
        saved = WizardSavePrompt(false, cancelled, message);
    }
    // The wizard stays when it could not be saved; the user learns why.
    if (!saved && !cancelled && !message.isEmpty())
        ShowMessage(message);
    // Both flags count, because WizardSavePrompt also returns true when the user cancelled its
    // dialog.
    return saved && !cancelled;
}

void frmCreateWiz::UpdateMenu(QString &NewFile)
{
    m_windowSettings.lastFour = withRecentWizard(m_windowSettings.lastFour, NewFile);
    const QStringList captions = recentWizardCaptions(m_windowSettings.lastFour);
    // Each caption goes to the item at the same index and the remaining items are hidden. With two
    // captions, the first two items show and the others disappear.
    for (int i = 0; i < RecentWizardCount; ++i) {
        QAction *item = m_items.value(qint16(DevCommand::Recent1 + i));
        if (i < captions.size())
            item->setText(captions.at(i));
        item->setVisible(i < captions.size());
    }
    m_items.value(DevCommand::RecentSeparator)->setVisible(!captions.isEmpty());
}

// Captures the text, asks for name and folder if needed, and stores the wizard. A cancelled dialog
// gives true with UserCancel set, so callers must look at both; false normally comes with a
// message in Msg.
bool frmCreateWiz::WizardSavePrompt(bool SaveAs, bool &UserCancel, QString &Msg)
{
    UserCancel = false;
    PageCapture();
    const SavedPlace before(m_wizard);
    if (SaveAs || m_wizard.ID == 0) {
        frmCommonDialog dialog(this);
        dialog.SaveMode = true;
        dialog.TreeID = m_wizard.TreeID;
        dialog.ID = m_wizard.ID;
        dialog.WizardName = m_wizard.Name;
        CenterForm(this, &dialog);
        dialog.exec();
        if (dialog.Cancel) {
            UserCancel = true;
        } else {
            // WizardSave takes name and folder from the record, so they are set before it is known
            // whether the save succeeds. On failure the snapshot puts the old ones back, and the
            // window keeps describing the wizard it had.
            m_wizard.Name = dialog.WizardName;
            m_wizard.TreeID = dialog.TreeID;
            if (!WizardSave(m_wizard, dialog.ID, UserCancel, Msg)) {
                before.restore(m_wizard);
                return false;
            }
            setCaption();
        }
    } else if (!WizardSave(m_wizard, m_wizard.ID, UserCancel, Msg)) {
        before.restore(m_wizard);
        if (!UserCancel)
            return false;
    }
    if (!UserCancel) {
        QString ignored;
        if (!addToRecent(ignored)) {
            Msg = u"Error obtaining wizard folder."_s;
            return false;
        }
    }
    PublishFavorites();
    return true;
}

frmCreateWiz::Outcome frmCreateWiz::fileNew()
{
    // A refusal is returned as completed, not failed: OKToClear has already told the user about a
    // failed save, and MenuClick would otherwise show a second message.
    if (!OKToClear())
        return {};
    QString none;
    WizardNew(none);
    showWizard();
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::fileOpen()
{
    if (!OKToClear())
        return {};
    frmCommonDialog dialog(this);
    dialog.SaveMode = false;
    dialog.TreeID = m_wizard.TreeID;
    CenterForm(this, &dialog);
    dialog.exec();
    if (dialog.Cancel)
        return {};
    if (dialog.ID == 0)
        return failed(u"Wizard not found."_s);
    // Only the ID changes here; loadChosenWizard reads the rest by it. Until this line the record
    // is untouched, so leaving the dialog keeps the current wizard.
    m_wizard.ID = dialog.ID;
    return loadChosenWizard();
}

frmCreateWiz::Outcome frmCreateWiz::openRecent(qint16 menuId)
{
    // The entry behind the item's caption ("&1. " + the entry, its "&" doubled), taken before
    // the question: saving the changes first puts this wizard at the top of the list.
    const QString entry = m_windowSettings.lastFour.at(size_t(menuId - DevCommand::Recent1));
    if (!OKToClear())
        return {};
    if (entry.isEmpty())
        return failed(u"Wizard not found."_s);
    qint32 key = 0;
    QString message;
    // An entry that no longer leads to a wizard fails before the record is altered, and the
    // current wizard stays open.
    if (!WizardResolve(entry, key, message))
        return failed(message);
    m_wizard.ID = key;
    return loadChosenWizard();
}

frmCreateWiz::Outcome frmCreateWiz::loadChosenWizard()
{
    QString loadMessage;
    // A failed load falls back to an empty new wizard, whose ID 0 is the sign tested below. The
    // window is refreshed first, so it already shows that wizard when MenuClick reports
    // loadMessage.
    if (!WizardLoad(m_wizard, loadMessage)) {
        QString none;
        WizardNew(none);
    }
    showWizard();
    if (m_wizard.ID == 0)
        return failed(loadMessage);
    QString message;
    if (!addToRecent(message))
        return failed(message);
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::save(bool saveAs)
{
    bool cancelled = false;
    QString message;
    const bool saved = WizardSavePrompt(saveAs, cancelled, message);
    if (saved || cancelled)
        return {};
    return failed(message);
}

frmCreateWiz::Outcome frmCreateWiz::editProperties()
{
    frmProperties properties(this);
    properties.ReadOnly = false;
    properties.Description = m_wizard.Description;
    properties.Help = m_wizard.Help;
    properties.LeftDelimiter = m_wizard.LeftDelimiter;
    properties.RightDelimiter = m_wizard.RightDelimiter;
    properties.AddIn16 = m_wizard.AddIn16;
    properties.AddIn32 = m_wizard.AddIn32;
    properties.setWindowTitle(u"'"_s + m_wizard.Name + u"' - Properties"_s);
    CenterForm(this, &properties);
    properties.exec();
    // The dialog worked on copies, so comparing them with the record tells whether anything was
    // edited. Closing it without an edit must not set Changed, or the user would be asked to save
    // for nothing.
    if (properties.Description != m_wizard.Description || properties.Help != m_wizard.Help
        || properties.LeftDelimiter != m_wizard.LeftDelimiter
        || properties.RightDelimiter != m_wizard.RightDelimiter
        || properties.AddIn16 != m_wizard.AddIn16 || properties.AddIn32 != m_wizard.AddIn32) {
        m_wizard.Description = properties.Description;
        m_wizard.Help = properties.Help;
        m_wizard.LeftDelimiter = properties.LeftDelimiter;
        m_wizard.RightDelimiter = properties.RightDelimiter;
        m_wizard.AddIn16 = properties.AddIn16;
        m_wizard.AddIn32 = properties.AddIn32;
        m_wizard.Changed = true;
    }
    delimitersChanged();
    return {};
}

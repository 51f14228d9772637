/*
 * Builds the dialog, fills its controls from the public properties the first time it is shown, and
 * copies them back when the user leaves it. The caller must therefore set the properties, ReadOnly
 * above all, before showing it. The OK button runs ok(); the second button runs cancel(), and
 * Escape reaches cancel() through reject() unless the dialog is read-only. These ways out clear
 * m_processing, which tells FormUnload() that nothing is left to close. The m_busy flag keeps ok()
 * and cancel() from running inside one another.
 */
#include "frmproperties.h"

#include "helpcontext.h"
#include "lengthlimit.h"
#include "textboxes.h"
#include "twips.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxHelpLength = 64000;

} // namespace

// Lays out the controls in twips but puts no property into them: the caller can set the properties
// only after construction, so that waits for load().
frmProperties::frmProperties(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmProperties"_s);
    // Modal when shown with exec(); the results window shows its notes beside it, not modal.
    setFixedSize(twipsToPixels(7245), twipsToPixels(4395));

    m_grpDelimiter = place(new QGroupBox(u"Delimiter"_s, this), u"grpDelimiter"_s,
                           twipsRect(120, 60, 3375, 900));
    auto *left = place(new QLabel(u"&Left"_s, m_grpDelimiter), u"Label1(1)"_s,
                       twipsRect(240, 420, 600, 255));
    auto *right = place(new QLabel(u"&Right"_s, m_grpDelimiter), u"Label1(2)"_s,
                        twipsRect(1740, 420, 600, 255));
    // Index 0 is the left delimiter and index 1 the right one, here and wherever m_delimiter is
    // read.
    for (int i = 0; i < 2; ++i) {
        m_delimiter[i] = place(new QLineEdit(m_grpDelimiter), u"txtDelimiter(%1)"_s.arg(i),
                               twipsRect(i == 0 ? 900 : 2400, 360, 700, 375));
        m_delimiter[i]->setMaxLength(2);
    }
    left->setBuddy(m_delimiter[0]);
    right->setBuddy(m_delimiter[1]);

    m_grpAddIn
        = place(new QGroupBox(u"Favorites"_s, this), u"grpAddIn"_s, twipsRect(3600, 60, 3525, 900));
    m_addIn[0] = place(new QCheckBox(u"Add to &16 bit menu"_s, m_grpAddIn), u"chkAddIn(0)"_s,
                       twipsRect(240, 270, 3165, 285));
    m_addIn[1] = place(new QCheckBox(u"Add to &32 bit menu"_s, m_grpAddIn), u"chkAddIn(1)"_s,
                       twipsRect(240, 570, 3165, 285));

    m_descriptionLabel = place(new QLabel(u"&Short Description:"_s, this), u"Label1(0)"_s,
                               twipsRect(120, 1080, 3000, 255));
    m_description
        = place(new QLineEdit(this), u"txtDescription"_s, twipsRect(120, 1320, 7005, 375));
    m_description->setMaxLength(255);
    m_descriptionLabel->setBuddy(m_description);

    m_helpLabel
        = place(new QLabel(u"&Usage Notes:"_s, this), u"Label2"_s, twipsRect(120, 1770, 3000, 255));
    m_help = place(new QPlainTextEdit(this), u"txtHelp"_s, twipsRect(120, 2010, 7005, 1740));
    m_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_helpLabel->setBuddy(m_help);
    limitLength(m_help, MaxHelpLength);

    m_insOvr = place(new QLabel(this), u"lblInsOvr"_s, twipsRect(120, 3930, 600, 285));
    m_insOvr->setFrameShape(QFrame::Panel);
    m_insOvr->setAlignment(Qt::AlignCenter);
    m_action[0] = place(new QPushButton(u"OK"_s, this), u"cmdAction(0)"_s,
                        twipsRect(4560, 3870, 1215, 405));
    m_action[1] = place(new QPushButton(u"Cancel"_s, this), u"cmdAction(1)"_s,
                        twipsRect(5910, 3870, 1215, 405));
    m_action[0]->setDefault(true);
    connect(m_action[0], &QPushButton::clicked, this, &frmProperties::ok);
    connect(m_action[1], &QPushButton::clicked, this, &frmProperties::cancel);
    // Can come before load() sets the help contexts, because the context is looked up when F1 is
    // pressed.
    installHelpKey(this);
}

// Brings the controls into line with ReadOnly. The read-only branch leaves the hidden edit fields
// unfilled, so ok() must not read them back in that mode.
void frmProperties::load()
{
    applyWizardFont(m_help);
    m_help->setPlainText(toWidgetText(Help));
    if (ReadOnly) {
        for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_help),
                           static_cast<QWidget *>(m_addIn[0]), static_cast<QWidget *>(m_addIn[1])})
            setHelpContext(w, ReadOnlyHelpContext);
        m_grpDelimiter->hide();
        m_grpAddIn->hide();
        m_description->hide();
        m_descriptionLabel->hide();
        // The notes take over the room of the hidden controls while their lower edge stays put. In
        // twips, the label moves up from 1770 to 60, a gain of 1710; the notes go from top 2010
        // and height 1740 to top 300 and height 3450, and still end at 3750.
        const int gained = m_helpLabel->y() - m_grpDelimiter->y();
        m_helpLabel->move(m_helpLabel->x(), m_grpDelimiter->y());
        m_help->setGeometry(m_help->x(), m_help->y() - gained, m_help->width(),
                            m_help->height() + gained);
        m_action[1]->setText(u"&Print"_s);
        m_help->setReadOnly(true);
        // Takes the notes out of the Tab order; a click can still give them the focus.
        m_help->setFocusPolicy(Qt::ClickFocus);
        m_insOvr->hide();
    } else {
        setHelpContext(this, EditHelpContext);
        m_description->setText(Description);
        m_delimiter[0]->setText(LeftDelimiter);
        m_delimiter[1]->setText(RightDelimiter);
        m_addIn[0]->setChecked(AddIn16 != 0);
        m_addIn[1]->setChecked(AddIn32 != 0);
        attachEditKeys(m_help, m_insOvr);
    }
    setMousePointer(MousePointer::Default);
}

void frmProperties::showEvent(QShowEvent *event)
{
    // A show event can come more than once. Loading again would overwrite what the user has typed
    // with the old properties, so later changes to the properties do not reach the controls
    // either.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    showInsOvr(m_insOvr);
    QDialog::showEvent(event);
}

// Tests and sets the flag in one call. A caller that gets false now holds it and must clear m_busy
// on every way out, or both buttons stop working; a caller that gets true must return without
// touching it.
bool frmProperties::busy()
{
    if (m_busy)
        return true;
    m_busy = true;
    return false;
}

void frmProperties::ok()
{
    if (busy())
        return;
    if (!ReadOnly) {
        // Blanks count as no delimiter: "[" with " " is refused as a lone left delimiter, while
        // two blank fields pass and are stored as empty strings.
        const QString left = m_delimiter[0]->text().trimmed();
        const QString right = m_delimiter[1]->text().trimmed();
        if (!left.isEmpty() && right.isEmpty()) {
            ShowMessage(u"If you enter a left delimiter you must also enter a right delimiter."_s);
            m_busy = false;
            return;
        }
        if (left.isEmpty() && !right.isEmpty()) {
            ShowMessage(u"If you enter a right delimiter you must also enter a left delimiter."_s);
            m_busy = false;
            return;
        }
        // Nothing is stored until both checks have passed, so a refused OK leaves the properties
        // as they were and the dialog open.
        LeftDelimiter = left;
        RightDelimiter = right;
        AddIn16 = m_addIn[0]->isChecked() ? 1 : 0;
        AddIn32 = m_addIn[1]->isChecked() ? 1 : 0;
        Description = m_description->text();
        Help = toStoredText(m_help->toPlainText());
    }
    // Cleared before closing, so that a later FormUnload() does not reject a dialog already
    // accepted.
    m_processing = false;
    accept();
    m_busy = false;
}

void frmProperties::cancel()
{
    if (busy())
        return;
    // In this mode the button reads Print: it prints and leaves the dialog open, with m_processing
    // still set.
    if (ReadOnly) {
        m_print.PrintTextBox(m_help, windowTitle());
        m_busy = false;
        return;
    }
    const QString description = m_description->text();
    // Converted to the stored form before comparing, since Help holds CR LF line breaks and the
    // widget's text does not.
    const QString help = toStoredText(m_help->toPlainText());
    if (description != Description || help != Help) {
        // The third button, Cancel, is the default, so a hasty Enter returns to the dialog and
        // loses nothing.
        const int answer = ShowMessage(u"Properties have changed, keep changes?"_s,
                                       MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                                       u"Wizard Maintenance"_s);
        if (answer == MessageResponse::Cancel) {
            m_busy = false;
            return;
        }
        // No falls through with the properties untouched. After Yes the dialog still closes as
        // rejected, so a caller has to look at the properties, not at the result of exec(), to
        // find the changes.
        if (answer == MessageResponse::Yes) {
            Description = description;
            Help = help;
        }
    }
    m_processing = false;
    // The base class is named on purpose: the override would call cancel() again, find m_busy set
    // and return, and the dialog would stay open.
    QDialog::reject();
    m_busy = false;
}

// Read-only, this closes directly, because cancel() would print instead.
void frmProperties::reject()
{
    if (ReadOnly) {
        m_processing = false;
        QDialog::reject();
        return;
    }
    cancel();
}

// Lets the owner close the dialog from code, without the question cancel() asks. Does nothing once
// the user has closed it.
void frmProperties::FormUnload()
{
    if (m_processing) {
        m_processing = false;
        QDialog::reject();
    }
}

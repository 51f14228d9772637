/*
 * Loads, edits and saves one code block in a dialog. The first show runs load(), which fills in
 * the stored block, goes on as a new one if the user agrees, or leaves m_loaded false so that the
 * dialog closes itself. Saving creates the block first when ModeNew is set and then updates it.
 * Closing compares the values shown with m_saved, the values last loaded or written, to decide
 * whether to ask.
 */
#include "frmcodeblockdtl.h"

#include "core/catalogdb.h"
#include "core/codeblock.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/lengthlimit.h"
#include "core/ui/plainmessage.h"
#include "core/ui/textboxes.h"
#include "editor/newcodeblock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A caption wider in the dialog's font than its design place grows to the right and, when it
// would reach the control at `right`, moves left, as far as the control at `left`.
void fitBetween(QWidget *w, int left, int right)
{
    constexpr int Gap = 4; // pixels
    QRect r = w->geometry();
    const int need = w->sizeHint().width();
    if (need <= r.width())
        return;
    // With left 200 and right 400 the width is capped at 192; moved to end at 396, the control
    // starts at 205, still clear of its left neighbour.
    r.setWidth(qMin(need, right - left - 2 * Gap));
    if (r.right() > right - Gap)
        r.moveRight(right - Gap);
    w->setGeometry(r);
}

} // namespace

frmCodeBlockDtl::frmCodeBlockDtl(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(u"frmCodeBlockDtl"_s);
    setWindowTitle(u"CodeBlock"_s);
    setFont(designFont());
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    setSizeGripEnabled(true);

    m_name = place(new QLineEdit(this), u"txtName"_s, twipsRect(825, 195, 3405, 285));
    m_name->setMaxLength(MaxNameLength);
    placeLabel(u"&Name:"_s, this, u"lblName"_s, twipsRect(60, 210, 735, 255), m_name);
    m_override = place(new QCheckBox(u"Prompt User for &Override"_s, this), u"chkPrompt"_s,
                       twipsRect(4410, 255, 2295, 255));
    m_prompt = place(new QLineEdit(this), u"txtPrompt"_s, twipsRect(825, 735, 8280, 285));
    m_prompt->setMaxLength(MaxPromptLength);
    placeLabel(u"&Prompt:"_s, this, u"lblPrompt"_s, twipsRect(60, 750, 735, 255), m_prompt);

    m_action[0] = place(new QPushButton(u"&Save"_s, this), u"cmdAction(0)"_s,
                        twipsRect(6795, 135, 1080, 345));
    m_action[1] = place(new QPushButton(u"&Close"_s, this), u"cmdAction(1)"_s,
                        twipsRect(7995, 135, 1080, 345));
    m_action[0]->setDefault(true);
    // Must follow the placing of the name box and the Save button, whose geometry it reads.
    fitBetween(m_override, m_name->geometry().right(), m_action[0]->x());
    connect(m_action[0], &QPushButton::clicked, this, &frmCodeBlockDtl::save);
    connect(m_action[1], &QPushButton::clicked, this, [this] {
        // m_busy is shared with save(), so a click that arrives while either is still under way is
        // dropped.
        if (m_busy)
            return;
        m_busy = true;
        reject();
        m_busy = false;
    });

    m_macro = place(new QPlainTextEdit(this), u"txtMacro"_s, twipsRect(60, 1395, 9030, 2595));
    m_macro->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_macro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_macro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    limitLength(m_macro, MaxTextLength);
    placeLabel(u"&Text to Insert"_s, this, u"lblMacro"_s, twipsRect(60, 1140, 1500, 255), m_macro);

    setHelpContext(this, HelpContext);
    installHelpKey(this);
}

frmCodeBlockDtl::Values frmCodeBlockDtl::shownValues() const
{
    // The text is compared and saved in its stored form, so it is converted back from the widget's
    // line breaks here.
    return {m_prompt->text(), m_override->isChecked() ? 1 : 0,
            toStoredText(m_macro->toPlainText())};
}

void frmCodeBlockDtl::showValues(const Values &values)
{
    m_prompt->setText(values.prompt);
    m_override->setChecked(values.allowOverride != 0);
    m_macro->setPlainText(toWidgetText(values.text));
}

void frmCodeBlockDtl::lockName()
{
    m_name->setReadOnly(true);
}

void frmCodeBlockDtl::showEvent(QShowEvent *event)
{
    if (!m_loadTried) {
        // Set before load(), which can open message boxes, so that a further show event does not
        // load again.
        m_loadTried = true;
        load();
        if (!m_loaded) {
            // A dialog that could not load closes as soon as it comes up.
            QMetaObject::invokeMethod(
                this, [this] { closeNow(QDialog::Rejected); }, Qt::QueuedConnection);
        }
    }
    QDialog::showEvent(event);
}

void frmCodeBlockDtl::load()
{
    RefreshRequired = false;
    applyWizardFont(m_macro);
    // Distances from the text box to the dialog's edges, measured before m_loaded lets
    // resizeEvent() use them.
    m_rightMargin = width() - m_macro->x() - m_macro->width();
    m_bottomMargin = height() - m_macro->y() - m_macro->height();
    // Lives until load() returns, so the lookup below runs within it.
    const DBLoginScope login;
    if (!login.ok()) {
        setMousePointer(MousePointer::Default);
        ShowMessage(login.error());
        return;
    }
    m_name->setText(CodeBlockName);
    if (!ModeNew) {
        CodeBlockRecord block;
        bool found = false;
        QString error;
        if (!codeBlockFind(CodeBlockName, block, found, error)) {
            setMousePointer(MousePointer::Default);
            ShowMessage(error);
            return;
        }
        if (!found) {
            setMousePointer(MousePointer::Default);
            if (ShowMessage(u"Code block does not exist, would you like to create a new code "
                            "block with this name?"_s,
                            MessageButtons::YesNo, u"Code Block Maintenance"_s)
                != MessageResponse::Yes)
                return;
            ModeNew = true;
        } else {
            // The box shows the name as stored, while CodeBlockName keeps the caller's spelling,
            // which a later save passes on.
            m_name->setText(block.name);
            lockName();
            // Reduced to 0 or 1 as shownValues() gives it, so that an untouched box does not count
            // as a change.
            m_saved = {block.prompt, block.allowOverride ? 1 : 0, block.text};
            showValues(m_saved);
        }
    }
    m_loaded = true;
    setMousePointer(MousePointer::Default);
}

void frmCodeBlockDtl::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Before loading, the margins are still 0 and would stretch the boxes to the dialog's edge.
    if (!m_loaded || isMinimized())
        return;
    m_macro->resize(qMax(0, width() - m_macro->x() - m_rightMargin),
                    qMax(0, height() - m_macro->y() - m_bottomMargin));
    // Uses the text box's right margin, so both boxes end at the same place after a resize.
    m_prompt->resize(qMax(0, width() - m_prompt->x() - m_rightMargin), m_prompt->height());
}

bool frmCodeBlockDtl::CodeBlockSave()
{
    // A nested call reports failure without a message of its own.
    if (m_saving)
        return false;
    m_saving = true;
    QString error;
    bool saved;
    {
        // The inner scope takes the hourglass away before the error box opens.
        HourglassGuard hourglass;
        saved = saveSteps(error);
    }
    if (!saved)
        showPlainMessage(this, error);
    m_saving = false;
    return saved;
}

bool frmCodeBlockDtl::saveSteps(QString &errorText)
{
    if (ModeNew) {
        CodeBlockName = trimBlanks(m_name->text());
        // On failure ModeNew stays true and the name stays editable, so the user can correct it
        // and try again.
        if (!codeBlockCreate(CodeBlockName, errorText))
            return false;
        // Cleared before the update: if that fails, the next try updates the block just created
        // instead of creating it twice.
        ModeNew = false;
        lockName();
        // Set even if the update below fails, since the block exists by now and the caller's list
        // must show it.
        RefreshRequired = true;
    }
    const Values values = shownValues();
    if (!codeBlockUpdate(
            {trimBlanks(CodeBlockName), values.prompt, values.text, values.allowOverride != 0},
            errorText))
        return false;
    // Moves on only after a successful write, so edits from a failed save still make reject() ask.
    m_saved = values;
    return true;
}

void frmCodeBlockDtl::save()
{
    if (m_busy)
        return;
    m_busy = true;
    if (CodeBlockSave())
        closeNow(QDialog::Accepted);
    m_busy = false;
}

void frmCodeBlockDtl::reject()
{
    // The name is not part of the comparison: a new block with nothing but a name typed closes
    // without a question.
    if (!m_loaded || shownValues() == m_saved) {
        closeNow(QDialog::Rejected);
        return;
    }
    switch (ShowMessage(u"CodeBlock has not been saved, save changes?"_s,
                        MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                        u"CodeBlock - Maintenance"_s)) {
    case MessageResponse::Yes:
        if (CodeBlockSave())
            closeNow(QDialog::Accepted);
        break;
    case MessageResponse::No:
        closeNow(QDialog::Rejected);
        break;
    // Cancel, the default button here, keeps the dialog open with its edits.
    default:
        break;
    }
}

void frmCodeBlockDtl::closeNow(int result)
{
    // Calls the base class's done(), because reject() would ask about unsaved changes again.
    QDialog::done(result);
}

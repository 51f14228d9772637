/*
 * Collects the entries for a prompt of one of four kinds and hands the text built from them to the
 * caller in Result, with RC set to true. The constructor creates the controls for every kind and
 * hides those that depend on it; the first show calls load(), which brings up the ones PromptMode
 * needs, sizes the window and fills in remembered entries. PromptMode must therefore be set before
 * the show, and the delimiters before OK. showListOptions() then adjusts the multiple select form
 * to its check boxes. ok() passes entries() to buildPrompt() and closes only when a text was
 * built.
 */
#include "frmprompt.h"

#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/ui/designform.h"
#include "core/ui/helpcontext.h"
#include "core/ui/textboxes.h"
#include "editor/promptbuilder.h"
#include "editor/promptoptions.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Twips of the controls that move with the mode.
constexpr int DefaultBoxTop = 1290;
constexpr int DefaultBoxHeight = 345;
constexpr int IfBlockTop = 1320;
constexpr int OkLeft = 3975;
constexpr int TrueFalseHeight = 930;
constexpr int YesTop = 300;
constexpr int MultiLineHeight = 2400;
constexpr int PrefixHeight = 1425;
constexpr int PrefixGap = 240;

// A caption in the dialog's font may need more room than its design size gave it: the control
// grows to the right (within its parent) and about its middle.
void fitCaption(QWidget *w)
{
    // The extra height is split above and below, with the odd pixel going below: a hint of 20 for
    // a control of 17 moves the top up by 1 and the bottom down by 2. The width stops at the
    // parent's right edge, so a long caption can still be cut there.
    const QSize hint = w->sizeHint();
    QRect r = w->geometry();
    if (hint.height() > r.height())
        r.adjust(0, -(hint.height() - r.height()) / 2, 0, (hint.height() - r.height() + 1) / 2);
    if (hint.width() > r.width())
        r.setWidth(qMin(hint.width(), w->parentWidget()->width() - r.left()));
    w->setGeometry(r);
}

} // namespace

frmPrompt::frmPrompt(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmPrompt"_s);
    setFont(designFont());
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    m_name = place(new QLineEdit(this), u"txtName"_s, twipsRect(1275, 285, 1680, 345));
    placeLabel(u"Na&me"_s, this, u"lblName"_s, twipsRect(240, 330, 975, 255), m_name);
    m_prompt = place(new QLineEdit(this), u"txtPrompt"_s, twipsRect(1275, 825, 5145, 345));
    placeLabel(u"&Prompt"_s, this, u"lblPrompt"_s, twipsRect(240, 870, 975, 255), m_prompt);
    m_default = place(new QLineEdit(this), u"txtDefault"_s,
                      twipsRect(1260, DefaultBoxTop, 5145, DefaultBoxHeight));
    m_defaultLabel
        = placeLabel(u"&Default"_s, this, u"lDefault"_s, twipsRect(240, 1335, 975, 255), m_default);
    m_default->hide();
    m_defaultLabel->hide();

    m_command[0] = place(new QPushButton(u"&OK"_s, this), u"MyCommand(0)"_s,
                         twipsRect(OkLeft, 285, 1035, 330));
    m_command[1] = place(new QPushButton(u"Close"_s, this), u"MyCommand(1)"_s,
                         twipsRect(5370, 285, 1035, 330));
    m_command[0]->setDefault(true);
    connect(m_command[0], &QPushButton::clicked, this, &frmPrompt::ok);
    connect(m_command[1], &QPushButton::clicked, this, &frmPrompt::reject);

    m_grpTrueFalse = place(new QGroupBox(u"Default"_s, this), u"grpTrueFalse"_s,
                           twipsRect(1275, 1965, 2430, TrueFalseHeight));
    m_optDefault[0] = place(new QRadioButton(u"&Yes"_s, m_grpTrueFalse), u"optDefault(0)"_s,
                            twipsRect(240, YesTop, 1200, 255));
    m_optDefault[1] = place(new QRadioButton(u"&No"_s, m_grpTrueFalse), u"optDefault(1)"_s,
                            twipsRect(240, YesTop + 300, 1200, 255));
    // One of the two must be checked from the start, since entries() reads only the Yes button and
    // takes its absence for No.
    m_optDefault[0]->setChecked(true);
    m_grpTrueFalse->hide();

    m_grpMultiLine = place(new QGroupBox(u"&Choose From"_s, this), u"grpMultiLine"_s,
                           twipsRect(330, 3150, 6120, MultiLineHeight));
    place(new QLabel(u"Enter each choice on its own line."_s, m_grpMultiLine), u"lblEnterChoices"_s,
          twipsRect(120, 240, 5880, 255));
    m_choices = place(new QPlainTextEdit(m_grpMultiLine), u"txtMLDefault"_s,
                      twipsRect(120, 510, 5880, 1320));
    m_choices->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_choices->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_defaultChoices = place(new QLineEdit(u"1"_s, m_grpMultiLine), u"intDefault"_s,
                             twipsRect(1680, 1920, 1215, 345));
    placeLabel(u"&Default Choice:"_s, m_grpMultiLine, u"lblDefaultChoice"_s,
               twipsRect(120, 1965, 1500, 255), m_defaultChoices);
    m_insOvr = place(new QLabel(m_grpMultiLine), u"lblInsOvr"_s, twipsRect(5400, 1950, 600, 285));
    m_insOvr->setFrameShape(QFrame::Panel);
    m_insOvr->setAlignment(Qt::AlignCenter);
    m_grpMultiLine->hide();

    m_dispOption[0] = place(new QCheckBox(u"Generate If Block"_s, this), u"DispOption(0)"_s,
                            twipsRect(1335, IfBlockTop, 1650, 195));
    m_dispOption[1] = place(new QCheckBox(u"Generate Prefix  / Separator Block"_s, this),
                            u"DispOption(1)"_s, twipsRect(3300, IfBlockTop, 2850, 195));
    for (QCheckBox *box : m_dispOption) {
        box->hide();
        // clicked() comes from the user, not from setChecked(). The states that load() sets
        // therefore need the separate call to showListOptions() in showEvent().
        connect(box, &QCheckBox::clicked, this, &frmPrompt::showListOptions);
    }

    m_grpPrefix = place(new QGroupBox(u"Prefix / Separator"_s, this), u"grpPrefix"_s,
                        twipsRect(330, 5925, 6120, PrefixHeight));
    m_prefix = place(new QLineEdit(m_grpPrefix), u"txtPrefix"_s, twipsRect(120, 525, 1800, 345));
    placeLabel(u"P&refix"_s, m_grpPrefix, u"lblPrefix"_s, twipsRect(120, 270, 1800, 255), m_prefix);
    m_separator
        = place(new QLineEdit(m_grpPrefix), u"txtSeparator"_s, twipsRect(2100, 525, 1800, 345));
    placeLabel(u"&Separator"_s, m_grpPrefix, u"lblSeparator"_s, twipsRect(2100, 270, 1800, 255),
               m_separator);
    m_postFix = place(new QLineEdit(m_grpPrefix), u"txtPostFix"_s, twipsRect(4080, 525, 1920, 345));
    placeLabel(u"Su&ffix"_s, m_grpPrefix, u"lblPostFix"_s, twipsRect(4080, 270, 1920, 255),
               m_postFix);
    m_newLine = place(new QCheckBox(u"New&LineOff"_s, m_grpPrefix), u"chkNewLine"_s,
                      twipsRect(120, 990, 2000, 285));
    m_grpPrefix->hide();

    // Has to follow the creation of all controls. findChildren() searches recursively, so the
    // captions inside the group boxes are included.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w)
            || qobject_cast<QRadioButton *>(w))
            fitCaption(w);
    }
    // The filter selects the content of a line edit when it gets the focus. The choices box is
    // watched for another reason: it switches the default button.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
    m_choices->installEventFilter(this);
    attachEditKeys(m_choices, m_insOvr);
    installHelpKey(this);
}

void frmPrompt::load()
{
    showInsOvr(m_insOvr);
    switch (PromptMode) {
    case PromptKind::YesNo: {
        setWindowTitle(u"Insert Yes/No Prompt"_s);
        // The group takes the place of the Default row, which stays hidden for this kind.
        m_grpTrueFalse->move(m_grpTrueFalse->x(), twipsToPixels(IfBlockTop));
        m_grpTrueFalse->show();
        // "Generate If Block" beside the Yes option, under the OK button.
        QCheckBox *ifBlock = m_dispOption[0];
        const QRadioButton *yes = m_optDefault[0];
        // The Yes button's position is relative to its group, so the group's own y is added, after
        // the group has been moved. Half the difference in height puts both controls on one middle
        // line.
        ifBlock->move(twipsToPixels(OkLeft),
                      m_grpTrueFalse->y() + yes->y() + (yes->height() - ifBlock->height()) / 2);
        ifBlock->show();
        // The group adds 930 twips and the unused Default row gives back 345, so the window is 585
        // higher than DesignHeight.
        m_normalHeight = DesignHeight + TrueFalseHeight - DefaultBoxHeight;
        setHelpContext(this, YesNoHelpContext);
        break;
    }
    case PromptKind::SingleSelect:
    case PromptKind::MultipleSelect: {
        const bool single = PromptMode == PromptKind::SingleSelect;
        setWindowTitle(single ? u"Insert Single Select Prompt"_s
                              : u"Insert Multiple Select Prompt"_s);
        const int frameTop = DefaultBoxTop + DefaultBoxHeight;
        m_grpMultiLine->move(m_grpMultiLine->x(), twipsToPixels(frameTop));
        m_grpMultiLine->show();
        m_normalHeight = DesignHeight + MultiLineHeight;
        // The frame starts at 1290 + 345 = 1635, which puts the prefix group at 1635 + 2400 + 240
        // = 4275. The tall window grows by the same gap and group height, 1665 in all, so the
        // space below the last group is equal in both sizes.
        m_grpPrefix->move(m_grpPrefix->x(), twipsToPixels(frameTop + MultiLineHeight + PrefixGap));
        m_tallHeight = m_normalHeight + PrefixHeight + PrefixGap;
        m_dispOption[0]->show();
        setHelpContext(this, single ? SingleSelectHelpContext : MultipleSelectHelpContext);
        break;
    }
    // Any other value of PromptMode is treated as fill in the blank. m_normalHeight keeps its
    // initial value here.
    default:
        setWindowTitle(u"Insert 'Fill in the blank' Prompt"_s);
        m_default->show();
        m_defaultLabel->show();
        setHelpContext(this, FillInHelpContext);
        break;
    }
    setFixedHeight(twipsToPixels(m_normalHeight));

    const PromptOptions options = readPromptOptions();
    m_prefix->setText(options.prefix);
    m_postFix->setText(options.suffix);
    m_separator->setText(options.separator);
    // This box starts cleared each time; its state is not among the options that ok() saves.
    m_newLine->setChecked(false);
    // These texts come from the last prompt that was built, whatever its kind, as ok() stores all
    // three together. The name is not remembered.
    const RememberedPromptTexts &last = rememberedPromptTexts();
    m_prompt->setText(last.question);
    m_choices->setPlainText(toWidgetText(last.choices));
    m_default->setText(last.defaultText);
    // The stored state of "Generate If Block" is taken when the dialog comes up; taking it
    // again after one of the dialog's own messages would undo the user's click.
    m_dispOption[0]->setChecked(options.ifBlock);
}

void frmPrompt::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        // load() comes first because showListOptions() needs the two heights and the state of
        // "Generate If Block" that it sets.
        load();
        showListOptions();
        m_name->setFocus();
    }
    QDialog::showEvent(event);
}

// For a multiple select, the second option is offered only while "Generate If Block" is checked,
// and the prefix group only while both are. Unchecking the first hides the second but keeps its
// check mark, so checking the first again brings the group back.
void frmPrompt::showListOptions()
{
    if (PromptMode != PromptKind::MultipleSelect)
        return;
    m_dispOption[1]->setVisible(m_dispOption[0]->isChecked());
    // isHidden() reports what setVisible() has just set on the box itself; isVisible() would
    // depend on the dialog being visible as well.
    const bool tall = !m_dispOption[1]->isHidden() && m_dispOption[1]->isChecked();
    m_grpPrefix->setVisible(tall);
    setFixedHeight(twipsToPixels(tall ? m_tallHeight : m_normalHeight));
}

bool frmPrompt::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        if (watched == m_choices) {
            // Enter starts a new line in the choices box, not the OK.
            m_command[0]->setDefault(!in);
        } else if (auto *box = qobject_cast<QLineEdit *>(watched); box && in) {
            // After the click that gave the focus has placed the cursor.
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    // The focus events are only observed, and go on to the control as usual.
    return QDialog::eventFilter(watched, event);
}

// Reads the controls of all kinds, hidden ones included; e.mode tells buildPrompt() which kind is
// wanted. The choices are converted to their stored form, which load() turns back with
// toWidgetText().
PromptEntries frmPrompt::entries() const
{
    PromptEntries e;
    e.mode = PromptMode;
    e.left = LeftDelimiter;
    e.right = RightDelimiter;
    e.name = m_name->text();
    e.question = m_prompt->text();
    e.yes = m_optDefault[0]->isChecked();
    e.choices = toStoredText(m_choices->toPlainText());
    e.defaultChoices = m_defaultChoices->text();
    e.defaultText = m_default->text();
    e.ifBlock = m_dispOption[0]->isChecked();
    e.listBlock = m_dispOption[1]->isChecked();
    e.prefix = m_prefix->text();
    e.separator = m_separator->text();
    e.suffix = m_postFix->text();
    e.newLineOff = m_newLine->isChecked();
    return e;
}

void frmPrompt::ok()
{
    if (m_busy) // a second OK while this one waits for an answer
        return;
    m_busy = true;
    PromptEntries e = entries();
    PromptBuild build = buildPrompt(e);
    // Any answer but Yes returns to the dialog with the entries kept. Yes changes the kind in e
    // alone: PromptMode and the layout stay, so if the second build is refused, the next OK starts
    // again from the original kind.
    if (build.outcome == PromptBuild::AskMultiple) {
        if (ShowMessage(multipleDefaultsQuestion(), multipleDefaultsButtons(),
                        multipleDefaultsTitle())
            != MessageResponse::Yes) {
            m_busy = false;
            return;
        }
        e.mode = PromptKind::MultipleSelect;
        build = buildPrompt(e);
    }
    // Also covers the second build, so any outcome other than Built is reported and leaves the
    // dialog open.
    if (build.outcome != PromptBuild::Built) {
        ShowMessage(build.message);
        m_busy = false;
        return;
    }
    RC = true;
    Result = build.text;
    // Reached only after a successful build, so refused entries are not remembered. For kinds that
    // don't show the prefix boxes, the values saved are those load() put there, and the stored
    // ones stay as they were.
    savePromptOptions({e.ifBlock, e.prefix, e.suffix, e.separator});
    rememberedPromptTexts() = {e.question, e.choices, e.defaultText};
    accept();
    m_busy = false;
}

/*
 * Shows one question of a run and carries the answer back to the engine. The constructor makes the
 * controls for the kinds of input once; present then hides them, fills and shows those the
 * engine's dialog model asks for, and picks the focus. A button press goes through click, which
 * stores the controls' state in the model before it tells the engine which way to go. The engine
 * may present the next question, unload the dialog or destroy it during that call, so click holds
 * guarded pointers across it.
 */
#include "frmexecute.h"

#include "promptlayout.h"

#include "core/crlf.h"
#include "core/mousepointer.h"
#include "core/ui/designform.h"
#include "core/ui/frmproperties.h"
#include "core/ui/textboxes.h"
#include "engine/promptdialogmodel.h"
#include "engine/wizardclass.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using Input = PromptDialogModel::Input;

namespace {

template<typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The dialog keeps the 9.75 font for itself, and the controls get controlFont. The places are made
// here when none are given, so m_places is never null later on.
frmExecute::frmExecute(WizardClass *parent, WindowPlacesRef places)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Parent(parent)
    , m_places(places ? std::move(places) : std::make_shared<WindowPlaces>())
{
    setObjectName(u"frmExecute"_s);
    setFont(designFont(9.75));
    const QFont controlFont = designFont();
    setFixedSize(twipsToPixels(PromptLayout::Width), twipsToPixels(PromptLayout::Height));

    m_question = named(new QScrollArea(this), u"questionArea"_s);
    m_question->setGeometry(
        twipsRect(PromptLayout::LabelLeft, 0, PromptLayout::LabelWidth, PromptLayout::LabelHeight));
    m_question->setFrameShape(QFrame::NoFrame);
    m_question->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_question->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_question->setWidgetResizable(true);
    m_question->viewport()->setAutoFillBackground(false);
    // The label is made without a parent, since setWidget below makes it a child of the scroll
    // area.
    m_label = named(new QLabel, u"MyLabel"_s);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_question->setWidget(m_label);
    // This has to follow setWidget, which turns the label's background filling on.
    m_label->setAutoFillBackground(false);
    m_text = named(new QLineEdit(this), u"MyText"_s);
    m_text->setGeometry(twipsRect(30, 1020, 6600, 360));
    m_mlText = named(new QPlainTextEdit(this), u"MyMLText"_s);
    m_mlText->setGeometry(twipsRect(30, 1050, 6600, 1365));
    m_mlText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mlText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mlText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list = named(new QListWidget(this), u"MyList"_s);
    m_list->setGeometry(twipsRect(30, 1050, 6600, 1260));
    m_msList = named(new QListWidget(this), u"MyMSList"_s);
    m_msList->setGeometry(twipsRect(30, 1050, 6600, 1260));
    m_msList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Choices count from 1 as in the model, so element 0 of both arrays stays null.
    for (int i = 1; i <= PromptDialogModel::MaxButtons; ++i) {
        m_option[i] = named(new QRadioButton(this), u"MyOption(%1)"_s.arg(i));
        m_check[i] = named(new QCheckBox(this), u"MyCheck(%1)"_s.arg(i));
    }
    // This reaches the children made so far; the command buttons come later and set the font
    // themselves.
    for (QWidget *w : findChildren<QWidget *>())
        w->setFont(controlFont);

    // The captions stand in the order of Button, because the loop's index serves as the caption's
    // place, the number in the object name and the Button passed to click.
    static const QString captions[]
        = {u"Cancel"_s, u"< &Back"_s, u"&Next >"_s, u"&Done >>"_s, u"No&tes"_s, u"<< &Start"_s};
    for (int i = 0; i < 6; ++i) {
        QPushButton *button = named(new QPushButton(captions[i], this), u"MyCommand(%1)"_s.arg(i));
        button->setFont(controlFont);
        button->setGeometry(twipsRect(PromptLayout::buttonLeft(i), PromptLayout::ButtonTop,
                                      PromptLayout::ButtonWidth, PromptLayout::ButtonHeight));
        // Enter presses the button that has the focus; Next answers it from anywhere else.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, i] { click(Button(i)); });
        m_command[i] = button;
    }
    m_command[Next]->setDefault(true);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { click(Next); });

    load(parent);
}

// Parent may be null: the title is then empty and Notes stays hidden. The question itself is not
// touched here; present fills it in.
void frmExecute::load(WizardClass *parent)
{
    Parent = parent;
    // A kept dialog that was minimised opens as a new one does.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (m_places->promptDialog)
        move(*m_places->promptDialog);
    else
        CenterForm(nullptr, this);
    const PromptDialogModel *model = Parent ? &Parent->promptDialog() : nullptr;
    setWindowTitle(model ? model->caption() : QString());
    setMousePointer(MousePointer::Default);
    m_command[Notes]->setVisible(model && model->notesVisible());
}

// The width is in twips and measured with the dialog's own font, as PromptLayout works in twips.
int frmExecute::textWidth(const QString &text) const
{
    return pixelsToTwips(fontMetrics().horizontalAdvance(text));
}

// Runs at the start of present, so that an input left from the previous question cannot stay
// beside the new one. At the first question the depth is 0, and Back and Start are disabled.
void frmExecute::LightsOut(int wizardScrollCount)
{
    for (QWidget *w : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_mlText),
                       static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_msList)})
        w->hide();
    for (int i = 1; i <= PromptDialogModel::MaxButtons; ++i) {
        m_option[i]->hide();
        m_check[i]->hide();
    }
    m_command[Back]->setEnabled(wizardScrollCount > 0);
    m_command[Start]->setEnabled(wizardScrollCount > 0);
    if (isHidden())
        show();
}

// Places and shows the first count option buttons or check boxes in one column. The column's left
// edge comes from the widest caption, or from the width of Yes for a yes-no question. LightsOut
// must have hidden the controls before, as the ones above count are left alone here.
void frmExecute::placeChoices(int count, bool checks)
{
    const PromptDialogModel &model = Parent->promptDialog();
    const QStringList choices = model.choices();
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, textWidth(choices.value(i)));
    const int left = model.input() == Input::YesNo ? PromptLayout::yesNoLeft(textWidth(u"Yes"_s))
                                                   : PromptLayout::choiceLeft(widest);
    const int height = PromptLayout::ChoiceHeight;
    const QList<int> tops
        = model.input() == Input::YesNo
              ? PromptLayout::yesNoTops(PromptLayout::LabelHeight, height)
              : PromptLayout::choiceTops(count, PromptLayout::LabelHeight, height);
    for (int i = 1; i <= count; ++i) {
        QAbstractButton *control = checks ? static_cast<QAbstractButton *>(m_check[i])
                                          : static_cast<QAbstractButton *>(m_option[i]);
        // Controls count from 1 and the lists from 0, so control 3 takes choices[2] and tops[2]. A
        // missing entry yields an empty caption instead of a failed access.
        const QString caption = choices.value(i - 1);
        control->setText(caption);
        control->setGeometry(twipsRect(left, tops.value(i - 1), PromptLayout::ChoiceWidth, height));
        // A caption the control cuts off can still be read in full.
        const bool cut = PromptLayout::captionCut(pixelsToTwips(control->sizeHint().width()), left);
        control->setToolTip(cut ? caption : QString());
        control->show();
    }
}

// Needs the model already prepared by the engine, and does nothing without a Parent.
void frmExecute::present()
{
    if (!Parent)
        return;
    const PromptDialogModel &model = Parent->promptDialog();
    LightsOut(Parent->historyDepth());
    m_formType = model.formType();
    m_label->setText(PromptLayout::labelText(model.question(), textWidth(model.question())));
    m_question->verticalScrollBar()->setValue(0);
    // The question takes the focus only when there is more of it to scroll to.
    const QSize room = m_question->maximumViewportSize();
    // The text may be too wide through a word that cannot be wrapped, or too high once wrapped to
    // the room's width. The room is measured without scroll bars, so bars left from the last
    // question do not count.
    const bool scrolls = m_label->minimumSizeHint().width() > room.width()
                         || m_label->heightForWidth(room.width()) > room.height();
    m_question->setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
    m_question->horizontalScrollBar()->setValue(0);
    const int count = model.choiceButtonCount();
    QWidget *focus = nullptr;
    switch (model.input()) {
    case Input::YesNo:
    case Input::Options:
        placeChoices(count, false);
        // The loop runs past count to clear buttons left checked by an earlier question. With 2
        // choices and the second chosen, button 2 is checked and the rest are unchecked.
        for (int i = 1; i <= PromptDialogModel::MaxButtons; ++i) {
            // Option buttons exclude each other, which would keep one of them chosen.
            m_option[i]->setAutoExclusive(false);
            m_option[i]->setChecked(i <= count && model.isChosen(i));
            m_option[i]->setAutoExclusive(true);
        }
        if (model.focusItem() >= 1 && model.focusItem() <= count)
            focus = m_option[model.focusItem()];
        break;
    case Input::Checks:
        placeChoices(count, true);
        for (int i = 1; i <= count; ++i)
            m_check[i]->setChecked(model.isChosen(i));
        focus = count > 0 ? m_check[1] : nullptr;
        break;
    case Input::List:
    case Input::MultiList: {
        QListWidget *list = model.input() == Input::List ? m_list : m_msList;
        list->clear();
        list->addItems(model.choices());
        QListWidgetItem *current = nullptr;
        // The last chosen entry wins: with entries 2 and 4 chosen, current ends as entry 4.
        for (int i = 1; i <= list->count(); ++i) {
            if (model.isChosen(i))
                current = list->item(i - 1);
        }
        if (model.input() == Input::List && current) {
            list->setCurrentItem(current);
        } else if (current) {
            // NoUpdate moves the current entry without changing the selection, which the loop
            // below then sets entry by entry.
            list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
            for (int i = 1; i <= list->count(); ++i)
                list->item(i - 1)->setSelected(model.isChosen(i));
        }
        list->show();
        focus = list;
        break;
    }
    case Input::Line:
        m_text->setText(model.text());
        m_text->selectAll();
        m_text->show();
        focus = m_text;
        break;
    case Input::MultiLine:
        m_mlText->setPlainText(toWidgetText(model.text()));
        m_mlText->selectAll();
        m_mlText->show();
        focus = m_mlText;
        break;
    case Input::None:
        break;
    }
    // With no input to type in or choose from, Next gets the focus, so Enter moves on.
    if (focus)
        focus->setFocus();
    else
        m_command[Next]->setFocus();
}

// Reads back the same controls that present filled, by the same input kind, so the model must not
// have moved to another question in between.
void frmExecute::storeAnswer()
{
    PromptDialogModel &model = Parent->promptDialog();
    const int count = model.choiceButtonCount();
    switch (model.input()) {
    case Input::YesNo:
    case Input::Options: {
        // Stays 0 when no button is checked, which the model receives as no choice.
        int chosen = 0;
        for (int i = 1; i <= count; ++i)
            chosen = m_option[i]->isChecked() ? i : chosen;
        model.choose(chosen);
        break;
    }
    case Input::Checks:
        for (int i = 1; i <= count; ++i)
            model.setChecked(i, m_check[i]->isChecked());
        break;
    case Input::List: {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        // Rows count from 0 and choices from 1: row 2 is stored as 3, and an empty selection as 0.
        model.choose(selected.isEmpty() ? 0 : m_list->row(selected.first()) + 1);
        break;
    }
    case Input::MultiList:
        for (int i = 1; i <= m_msList->count(); ++i)
            model.setChecked(i, m_msList->item(i - 1)->isSelected());
        break;
    case Input::Line:
        model.setText(m_text->text());
        break;
    case Input::MultiLine:
        model.setText(toStoredText(m_mlText->toPlainText()));
        break;
    case Input::None:
        break;
    }
}

void frmExecute::showNotes()
{
    const PromptDialogModel &model = Parent->promptDialog();
    frmProperties notes(this);
    notes.ReadOnly = true;
    notes.Help = model.usageNotes();
    notes.setWindowTitle(u"'"_s + model.wizardName() + u"' - Notes"_s);
    CenterForm(this, &notes);
    // exec runs an event loop of its own, during which the dialog can be destroyed; click checks
    // its guarded pointer after this returns.
    notes.exec();
}

void frmExecute::click(Button button)
{
    // A click that arrives while another is still at work is dropped, so one question cannot be
    // answered twice.
    if (m_busy || !Parent || !isVisible())
        return;
    m_busy = true;
    const QPointer<frmExecute> self(this);
    const QPointer<WizardClass> parent = Parent;
    setCursor(Qt::WaitCursor);
    if (button == Notes) {
        showNotes();
        if (self) {
            unsetCursor();
            m_busy = false;
        }
        return;
    }
    // The answer is stored for Back, Start and Cancel too, before the engine acts on the button.
    storeAnswer();
    // Indexed by Button. The None in the Notes place is not reached, as Notes has returned above.
    static const UserAction::Code actions[]
        = {UserAction::Cancel, UserAction::Back, UserAction::Next,
           UserAction::Done,   UserAction::None, UserAction::Start};
    // The dialog is hidden before the engine handles the cancel, so it is off the screen while the
    // run ends.
    if (button == Cancel)
        unload();
    const bool finished = parent && parent->act(actions[button]);
    // After act the members may be gone, so nothing of this object is touched before this check.
    if (!self)
        return;
    // A finished run needs no more answers: without a Parent, later clicks return at once. If the
    // engine has already had the dialog unloaded, the second unload does nothing.
    if (finished) {
        Parent = nullptr;
        unload();
    }
    unsetCursor();
    m_busy = false;
}

// Returning early for a hidden dialog keeps the place stored by the first call from being
// overwritten. The dialog is hidden and not deleted, so load can open it again.
void frmExecute::unload()
{
    if (isHidden())
        return;
    m_places->promptDialog = pos();
    m_unloading = true;
    hide();
    m_unloading = false;
}

// QDialog calls reject on Escape; the empty body keeps the dialog open and the run waiting for an
// answer.
void frmExecute::reject()
{
    // The user leaves the dialog through its buttons only.
}

// A close from the window system is refused, as it would leave the engine without an answer;
// unload raises m_unloading around its own hiding.
void frmExecute::closeEvent(QCloseEvent *event)
{
    if (!m_unloading)
        event->ignore();
}

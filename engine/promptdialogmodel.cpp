/*
 * Holds the state of one question and converts between the engine's encoded default and what the
 * user sees chosen. A run calls load once; then each question goes through lightsOut, which clears
 * the previous input, and present, which picks the input area and marks the items named by the
 * default. The user's changes arrive through choose, setChecked and setText, and encodedAnswer
 * turns them back into the form that present can read as the next default.
 */
#include "promptdialogmodel.h"

#include "tokenclass.h"

#include "core/textutil.h"

using namespace Qt::StringLiterals;

void PromptDialogModel::load(const QString &wizardName, const QString &usageNotes)
{
    m_wizardName = wizardName;
    m_caption = u"Executing '"_s + trimBlanks(wizardName) + u'\'';
    m_usageNotes = usageNotes;
    m_notesVisible = !trimBlanks(usageNotes).isEmpty();
}

// Has to come before present, which neither shows the dialog nor empties the text for a question
// with choices.
void PromptDialogModel::lightsOut(int historyDepth)
{
    m_input = Input::None;
    m_chosen.clear();
    m_text.clear();
    m_focusItem = 0;
    m_backEnabled = historyDepth > 0;
    m_shown = true;
}

void PromptDialogModel::present(qint16 formType, const QString &question,
                                const QStringList &choices, const QString &defaultValue)
{
    m_formType = formType;
    m_question = question;
    m_default = defaultValue;
    m_choices.clear();
    // Slot 0 is a filler, so that item numbers, which count from 1, index the list directly.
    m_chosen = QList<bool>(1, false);
    m_focusItem = 0;
    // The default lists items between underscores: "_2_12_" names items 2 and 12. Searching with
    // both underscores keeps item 1 from matching inside "_12_".
    auto inDefault = [&](int item) {
        return defaultValue.contains(u'_' + QString::number(item) + u'_');
    };

    switch (formType) {
    case Decision::YesNo: {
        m_input = Input::YesNo;
        m_choices = {u"Yes"_s, u"No"_s};
        // Zero starts on No; a different number, such as the "-1" that encodedAnswer gives for
        // Yes, starts on Yes.
        const bool no = numericValue(defaultValue) == 0;
        m_chosen = {false, !no, no};
        m_focusItem = no ? 2 : 1;
        break;
    }
    case Decision::SingleSelect:
    case Decision::MultipleSelect: {
        const bool single = formType == Decision::SingleSelect;
        m_choices = choices.mid(0, MaxChoices);
        // Five choices still fit as buttons or check boxes; the sixth turns the input into a list.
        const bool list = m_choices.size() > MaxButtons;
        m_input = list ? (single ? Input::List : Input::MultiList)
                       : (single ? Input::Options : Input::Checks);
        m_chosen = QList<bool>(m_choices.size() + 1, false);
        for (int i = 1; i <= m_choices.size(); ++i) {
            // A single choice starts on the first item the default names.
            if (inDefault(i) && !(single && m_chosen.contains(true))) {
                m_chosen[i] = true;
                // In a multiple list the focus ends on the last item the default names; check
                // boxes get theirs below.
                m_focusItem = single || list ? i : m_focusItem;
            }
        }
        if (!single && !list)
            m_focusItem = m_choices.isEmpty() ? 0 : 1;
        break;
    }
    default:
        m_input = defaultValue.contains(u"\r\n"_s) ? Input::MultiLine : Input::Line;
        m_text = defaultValue;
        break;
    }
}

int PromptDialogModel::choiceButtonCount() const
{
    return listInUse() || m_input == Input::Line || m_input == Input::MultiLine
               ? 0
               : int(m_choices.size());
}

bool PromptDialogModel::isChosen(int item) const
{
    return item >= 1 && item < m_chosen.size() && m_chosen.at(item);
}

// Passing 0 marks the filler slot and clears every real item, which isChosen then reports as
// nothing chosen.
void PromptDialogModel::choose(int item)
{
    for (qsizetype i = 0; i < m_chosen.size(); ++i)
        m_chosen[i] = (i == item);
}

void PromptDialogModel::setChecked(int item, bool checked)
{
    if (item >= 1 && item < m_chosen.size())
        m_chosen[item] = checked;
}

QString PromptDialogModel::text() const
{
    return m_text;
}

void PromptDialogModel::setText(const QString &text)
{
    m_text = text;
}

QString PromptDialogModel::encodedAnswer() const
{
    switch (m_formType) {
    case Decision::YesNo:
        return isChosen(1) ? u"-1"_s : u"0"_s;
    case Decision::SingleSelect: {
        if (listInUse()) {
            int selected = -1; // no item selected gives _0_
            for (int i = 1; i <= m_choices.size() && selected < 0; ++i) {
                if (isChosen(i))
                    selected = i - 1;
            }
            return u'_' + QString::number(selected + 1) + u'_';
        }
        for (int i = 1; i <= choiceButtonCount(); ++i) {
            if (isChosen(i))
                return u'_' + QString::number(i) + u'_';
        }
        // No option button chosen gives an empty answer, unlike the list form above with its
        // "_0_".
        return QString();
    }
    // Items 1 and 3 give "_1_3_". With none checked the answer is a lone "_", which present reads
    // as no item chosen.
    case Decision::MultipleSelect: {
        QString answer;
        for (int i = 1; i <= m_choices.size(); ++i) {
            if (isChosen(i))
                answer += u'_' + QString::number(i);
        }
        return answer + u'_';
    }
    default:
        return m_text;
    }
}

ScrollAction::Code PromptDialogModel::answerAction(qint16 formType)
{
    switch (formType) {
    case Decision::YesNo:
        return ScrollAction::YesNoAnswer;
    case Decision::SingleSelect:
        return ScrollAction::SingleSelectAnswer;
    case Decision::MultipleSelect:
        return ScrollAction::MultipleSelectAnswer;
    default:
        return ScrollAction::FillInAnswer;
    }
}

#pragma once

#include "actioncodes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the prompt dialog asks and the state a user changes in it. The engine prepares it
// with the question, the choices and the current default (which decides what starts
// chosen); answer processing reads the state back in the engine's encodings. The dialog
// window only renders this model.
class PromptDialogModel
{
public:
    // The input area shown for the question.
    enum class Input { None, YesNo, Options, Checks, List, MultiList, Line, MultiLine };
    static constexpr int MaxButtons = 5;   // option buttons or check boxes
    static constexpr int MaxChoices = 256; // a list beyond five

    // A dialog for one run: the caption and the Notes button come from the wizard.
    void load(const QString &wizardName, const QString &usageNotes);
    QString caption() const { return m_caption; }
    QString wizardName() const { return m_wizardName; }
    bool notesVisible() const { return m_notesVisible; }
    QString usageNotes() const { return m_usageNotes; }

    // Hides every input, enables Back and Start when answers can be stepped back over, and
    // shows the dialog.
    void lightsOut(int historyDepth);
    // Lays out the question of `formType` (a decision type) with its choices and the
    // current default.
    void present(qint16 formType, const QString &question, const QStringList &choices,
                 const QString &defaultValue);
    void hide() { m_shown = false; }

    bool isShown() const { return m_shown; }
    bool backEnabled() const { return m_backEnabled; }
    qint16 formType() const { return m_formType; }
    QString question() const { return m_question; }
    QStringList choices() const { return m_choices; }
    QString startingDefault() const { return m_default; }
    Input input() const { return m_input; }
    int choiceButtonCount() const; // option buttons or check boxes shown

    // The state, as a user changes it. Buttons and list items count from 1.
    bool isChosen(int item) const;           // option button, check box or list item
    void choose(int item);                   // a single choice; 0 chooses none
    void setChecked(int item, bool checked); // a check box or an item of the multiple list
    QString text() const;                    // of the text box shown
    void setText(const QString &text);
    int focusItem() const { return m_focusItem; } // the control that starts with the focus

    // The answer in the encodings the engine stores as the default.
    QString encodedAnswer() const;
    // The ScrollAction with which the dialog hands an answer of its kind to WizardParse.
    static ScrollAction::Code answerAction(qint16 formType);

private:
    bool listInUse() const { return m_input == Input::List || m_input == Input::MultiList; }

    QString m_caption;
    QString m_wizardName;
    QString m_usageNotes;
    bool m_notesVisible = false;
    bool m_shown = false;
    bool m_backEnabled = false;
    qint16 m_formType = 0;
    QString m_question;
    QStringList m_choices;
    QString m_default;
    Input m_input = Input::None;
    QList<bool> m_chosen; // by item, from index 1
    QString m_text;
    int m_focusItem = 0;
};

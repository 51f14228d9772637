#pragma once

#include "windowplaces.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class WizardClass;

// The prompt dialog: one question of a run at a time, rendered from the engine's prompt
// dialog model. Not modal; its buttons answer through the engine's UserAction and
// WizardParse.
class frmExecute : public QDialog
{
    Q_OBJECT
public:
    // Indexes of MyCommand.
    enum Button { Cancel = 0, Back = 1, Next = 2, Done = 3, Notes = 4, Start = 5 };

    // The dialog opens where the last one of `places` closed (none: centred).
    explicit frmExecute(WizardClass *parent, WindowPlacesRef places = nullptr);

    // What a new dialog does as it opens for `parent`'s run: goes where the last dialog of its
    // places closed, takes the run's caption and shows Notes when the run has notes. Done by
    // the constructor, and again for a dialog kept hidden since an earlier run.
    void load(WizardClass *parent);
    WindowPlacesRef places() const { return m_places; }

    qint16 FormType() const { return m_formType; }
    void setFormType(qint16 formType) { m_formType = formType; }
    QString Default; // not used
    QPointer<WizardClass> Parent;

    // Hides every input, enables Back and Start when there are answers to step back over, and
    // shows the window.
    void LightsOut(int wizardScrollCount);
    // Shows the question the engine has prepared.
    void present();
    // Remembers the place for the next prompt dialog of the process and hides the window.
    void unload();
    bool isBusy() const { return m_busy; }

    // Clicks a button as the user does.
    void click(Button button);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeChoices(int count, bool checks);
    void storeAnswer();
    void showNotes();
    int textWidth(const QString &text) const;

    QScrollArea *m_question; // holds the label; scrolls a question too long for it
    QLabel *m_label;
    QLineEdit *m_text;
    QPlainTextEdit *m_mlText;
    QListWidget *m_list;
    QListWidget *m_msList;
    QRadioButton *m_option[6] = {};
    QCheckBox *m_check[6] = {};
    QPushButton *m_command[6] = {};
    qint16 m_formType = 0;
    WindowPlacesRef m_places;
    bool m_busy = false;
    bool m_unloading = false;
};

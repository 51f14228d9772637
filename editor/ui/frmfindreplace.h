#pragma once

#include "editor/edittext.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmCreateWiz;
struct FindStep;

// The editor's modeless Find and Replace dialog over the text area of its Parent, the
// development window. It stays on top, moves out of the way of the text it finds, and keeps
// the search text, the replace text and Match Case in the settings store. While it is open
// the parent's FindOpen is true. The caller sets ReplaceMode and Parent and shows it.
class frmFindReplace : public QDialog
{
    Q_OBJECT

public:
    explicit frmFindReplace(QWidget *parent = nullptr);

    QPointer<frmCreateWiz> Parent;
    bool ReplaceMode = false;
    // Closes the dialog as Cancel does.
    void CloseWindow();

    // What the boxes hold now: the parent's Find Next searches with them while it is open.
    QString searchText() const;
    bool matchCase() const;

    // The design (twips): the whole dialog, and the height of the Find dialog.
    static constexpr int DesignWidth = 6690;
    static constexpr int DesignHeight = 1890;
    static constexpr int FindHeight = 1365;

    static constexpr int FindHelpContext = 171;
    static constexpr int ReplaceHelpContext = 172;

    // How far the dialog keeps from the caret, in pixels, to its right and above it.
    static constexpr int CaretMargin = 20;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape and Cancel

private:
    enum Action { FindNext = 0, Replace = 1, ReplaceAll = 2, Cancel = 3 };

    void load();
    void unload();
    void press(Action action);
    bool replaceSelection(const QString &search, const QString &replacement, bool matchCase);
    bool findStep(const QString &search, bool matchCase);
    void replaceAll(const QString &search, const QString &replacement, bool matchCase);
    void select(TextRange range);
    // The message that ends a search, when it ended without a match.
    bool reportEnd(const FindStep &step);
    void keepClearOfCaret();

    QLineEdit *m_find;
    QLabel *m_replaceLabel;
    QLineEdit *m_replace;
    QCheckBox *m_matchCase;
    QPushButton *m_action[4];
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_busy = false;
};

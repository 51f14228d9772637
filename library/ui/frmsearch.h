#pragma once

#include "library/wizardhandover.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class WizardSearch;

// The library's Find Wizard window: searches the wizards of the current folder, of it and its
// subfolders, or of the whole catalog for a text in their wizard text, usage notes or names,
// lists the hits with their paths and opens, runs or shows the notes of the selected one. The
// caller sets TreeID and shows it modally. The search runs in the window's event loop; while
// it runs only "&Cancel" acts.
class frmSearch : public QDialog
{
    Q_OBJECT

public:
    explicit frmSearch(WizardHandOverRef handOver = nullptr, QWidget *parent = nullptr);
    ~frmSearch() override;

    // The folder where the search starts; -1 (the root) when no folder was selected.
    qint32 TreeID = -1;

    enum Action { Search = 0, Close = 1, Open = 2, Execute = 3, Notes = 4 };
    // A click on one of the cmdAction buttons.
    void press(Action action);
    bool isSearching() const { return m_search != nullptr; }

    // The design (twips).
    static constexpr int DesignWidth = 6630;
    static constexpr int DesignHeight = 5175;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape

private:
    void buildControls();
    void load();
    void keepMargins();
    // Each gives the message due at its end, or none.
    QString runSearch();
    QString actOnHit(Action action);
    void closeWindow();
    // Close, the close box and Escape: at once, or when the running command has ended.
    void requestClose();
    // lSearch: the hits now listed and `searched` wizards, which the window keeps for later.
    void showCounts(int searched);

    WizardHandOverRef m_handOver;
    QLineEdit *m_text = nullptr;
    QLabel *m_currentDir = nullptr;
    QRadioButton *m_scope[3] = {};
    QRadioButton *m_lookIn[3] = {};
    QCheckBox *m_matchCase = nullptr;
    QPushButton *m_action[5] = {};
    QGroupBox *m_results = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_counts = nullptr;

    WizardSearch *m_search = nullptr; // the running search
    int m_searched = 0;               // wizards searched by the last search
    bool m_loaded = false;
    bool m_busy = false;
    bool m_closeRequested = false; // the window was closed while a search ran
    bool m_closed = false;
    // Taken at load (pixels): the window's size minus the list's and minus the frame's, and the
    // frame's right edge minus lCurrentDir's.
    QSize m_listMargin;
    QSize m_frameMargin;
    int m_dirMargin = 0;
};

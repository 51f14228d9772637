#pragma once

#include "core/treeclass.h"
#include "core/wizardrecord.h"
#include "library/genericpage.h"

#include <QDialog>
#include <QHash>
#include <QRect>
#include <QString>
#include <QVariant>

class MyList;
class MyOutline;
class OutlineWindow;
class QLabel;
class QLineEdit;
class QPushButton;

// What a page of frmGeneric works on: the library's outline with the window that shows it
// (Create Folder, Rename Folder: the selected row), or its list with the current row (Rename
// Wizard).
struct GenericPageArgument
{
    MyOutline *outline = nullptr;
    OutlineWindow *window = nullptr;
    const MyList *list = nullptr;
    int listRow = -1;
};

// The library's small modal dialog of three pages: "Create Folder in '...'", "Rename Folder" and
// "Rename Wizard". PageNew builds a page's controls from its table (genericPageLayout) through
// AddPageControl; OK carries out the change and closes the dialog only when it succeeded.
class frmGeneric : public QDialog
{
    Q_OBJECT

public:
    explicit frmGeneric(QWidget *parent = nullptr);

    QWidget *MyParentForm = nullptr;
    QHash<QString, QWidget *> FormControls; // the controls of the page, by key
    QVariant UserResponse;                  // these pages leave it empty

    // Builds the page; false (its message shown) when it cannot be shown. Arg2 is not used.
    bool PageNew(int PageID, const GenericPageArgument &Arg1, const QVariant &Arg2 = {});
    // Creates one control of the page as the row says, or (RemoveAll) removes them all;
    // returns the control, or null.
    QWidget *AddPageControl(const PageControl &control);

    int page() const { return m_page; }
    int charWidth() const { return m_charWidth; }     // twips
    int buttonWidth() const { return m_buttonWidth; } // twips
    int helpContext() const { return m_helpContext; }

private:
    void MyCommandClick(QPushButton *button);
    bool runPage(QString &errorText);
    void orderTabs();

    QLineEdit *m_textPrototype;
    QLabel *m_labelPrototype;
    QLabel *m_borderedPrototype;
    QPushButton *m_commandPrototype;

    int m_page = 0;
    int m_charWidth = 0;
    int m_buttonWidth = 0;
    int m_leftMargin = PageLeftMargin;
    int m_helpContext = 0;
    int m_counts[5] = {}; // controls created of each kind
    QString m_lastKey;
    QRect m_lastPlace; // twips
    QHash<QWidget *, int> m_tabIndex;
    TreeClass m_folder;
    WizardRecord m_wizard;
    MyOutline *m_outline = nullptr;
    OutlineWindow *m_outlineWindow = nullptr;
    bool m_busy = false;
};

// Opens a page of frmGeneric over `parent`, modally; nothing opens when the page cannot be
// built. `extra` is not used.
void ShowGenericPage(QWidget *parent, int page, const GenericPageArgument &control,
                     const QVariant &extra = {});

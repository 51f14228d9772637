// The development window's Find, Find Next and Replace commands, and its settings dialog.

#include "frmcreatewiz.h"

#include "frmfindreplace.h"
#include "frmoptions.h"
#include "storedtext.h"

#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/textboxes.h"
#include "editor/editorsettings.h"
#include "editor/findsettings.h"
#include "editor/textsearch.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

frmCreateWiz::Outcome frmCreateWiz::openFindWindow(bool replace)
{
    if (auto *open = qobject_cast<frmFindReplace *>(m_findWindow.data()); open && m_findOpen)
        open->CloseWindow();
    const QTextCursor cursor = m_text->textCursor();
    if (cursor.hasSelection()) {
        // The selection's first line, without the blanks and tabs it starts with.
        const QString selected = leftTrimBlanksTabs(selectedWidgetText(cursor));
        saveFindString(selected.left(selected.indexOf(u'\n')));
    }
    auto *dialog = new frmFindReplace(this);
    dialog->ReplaceMode = replace;
    dialog->Parent = this;
    setFindWindow(dialog);
    dialog->show(); // modeless: the text area stays the user's to work in
    CenterForm(this, dialog);
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::findNext()
{
    QString search;
    bool matchCase = false;
    // The open dialog's entries, else those it left behind.
    if (auto *open = qobject_cast<frmFindReplace *>(m_findWindow.data()); open && m_findOpen) {
        search = open->searchText();
        matchCase = open->matchCase();
    } else {
        const FindSettings remembered = readFindSettings();
        search = remembered.findString;
        matchCase = remembered.caseSensitive;
    }
    // An empty search text finds nothing: the search still wraps and reports as any other.
    const StoredText text(m_text->document());
    const TextRange from = fromStartWhenAtEnd(text.stored, text.range(m_text->textCursor()));
    const FindStep step = findAfter(text.stored, from, search, matchCase);
    m_text->setTextCursor(text.cursor(step.selection));
    m_text->ensureCursorVisible();
    switch (step.end) {
    case FindEnd::Found:
        m_text->setFocus();
        break;
    case FindEnd::EndOfText:
        ShowMessage(u"End of Wizard."_s);
        break;
    case FindEnd::NotFound:
    case FindEnd::NothingLeft:
        ShowMessage(u"'"_s + search + u"' not found."_s);
        break;
    }
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::editOptions()
{
    const qint16 tabWidth = editorSettings().tabWidth;
    {
        frmOptions options(this);
        CenterForm(this, &options);
        setMousePointer(MousePointer::Default); // the dialog is the user's to work in
        options.exec();
    }
    if (editorSettings().tabWidth != tabWidth) {
        const int caret = m_text->textCursor().selectionStart();
        m_text->selectAll();
        applyTabStops();
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(caret);
        m_text->setTextCursor(cursor);
    }
    saveSettings();
    return {};
}

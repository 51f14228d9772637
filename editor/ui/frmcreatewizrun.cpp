// The development window's run commands, which hand the wizard to the engine and wait for the
// run while the window goes on; the Font command; and CodeBlockView, the name under the caret.

#include "frmcreatewiz.h"

#include "codeblockview.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/textutil.h"
#include "core/ui/helpviewer.h"
#include "core/ui/textboxes.h"
#include "editor/delimitedname.h"
#include "editor/developmentmenus.h"
#include "editor/editorprocess.h"
#include "engine/keywords.h"

#include <QDir>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sizes the Font command offers, in points.
constexpr int SmallestFont = 4;
constexpr int LargestFont = 24;

} // namespace

void frmCreateWiz::setWizardRunner(WizardRunnerRef runner)
{
    m_runner = std::move(runner);
}

void frmCreateWiz::bringEngineForward()
{
    if (m_engine)
        m_engine->activateApp();
}

frmCreateWiz::Outcome frmCreateWiz::runWizard(qint16 menuId)
{
    PageCapture();
    if (!m_runner)
        return failed(u"The wizard engine is not available to this window."_s);
    QString error;
    // Held here as well, so that the run outlives a window that goes while it waits.
    const std::shared_ptr<WizardRun> engine = m_runner->create(error);
    if (!engine)
        return failed(u"The wizard engine could not be started: "_s + error);
    m_engine = engine;
    m_executing = true;
    m_text->setReadOnly(true);
    const QPointer<frmCreateWiz> self(this);
    // However the run ends, also by an exception, the window is unlocked and lets go of it.
    const auto ended = qScopeGuard([&] {
        if (self)
            endRun();
    });
    return runInEngine(*engine, menuId);
}

frmCreateWiz::Outcome frmCreateWiz::runInEngine(WizardRun &engine, qint16 menuId)
{
    QString error;
    const EngineWizard wizard{m_wizard.LeftDelimiter, m_wizard.RightDelimiter, m_wizard.Text,
                              m_wizard.Name, m_wizard.Help};
    if (!engine.setWizard(wizard, error))
        return failed(error);
    if (menuId == DevCommand::Start)
        setMousePointer(MousePointer::Default); // the user works in the engine's dialogs
    else if (!engine.setCompileOnly(error))
        return failed(error);
    EditorProcess &process = editorProcess();
    if (!engine.setEnvironment(process.vbInstance, process.vbVersion))
        process.vbInstance.reset(); // refused once, handed to nobody again
    if (!engine.execute(error))
        return failed(error);
    setCaption();
    const QPointer<frmCreateWiz> self(this);
    const bool ended = engine.waitForEnd(error);
    if (!self)
        return {};
    setWindowTitle(developmentCaption(m_wizard.Name, false));
    EngineOutcome result;
    if (!ended || !engine.outcome(result, error))
        return failed(error);
    if (result.returnCode) {
        if (menuId == DevCommand::CompileOnly)
            ShowMessage(u"Compile completed with no errors."_s);
        return menuId == DevCommand::StartFullCompile ? handOver(DevCommand::Start) : Outcome{};
    }
    // The engine counts from 1.
    selectStored(qsizetype(result.errorOffset) - 1, result.errorLength);
    ShowMessage(result.msg);
    return {};
}

void frmCreateWiz::endRun()
{
    setExecuting(false);
    m_engine.reset();
}

void frmCreateWiz::selectStored(qsizetype start, qsizetype length)
{
    const QTextDocument *document = m_text->document();
    const QString stored = toStoredText(boxText(document));
    start = std::clamp<qsizetype>(start, 0, stored.size());
    const qsizetype end = std::clamp<qsizetype>(start + length, start, stored.size());
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(boxPosition(document, toWidgetPosition(stored, start)));
    cursor.setPosition(boxPosition(document, toWidgetPosition(stored, end)),
                       QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    m_text->setFocus();
}

frmCreateWiz::Outcome frmCreateWiz::chooseFont()
{
    QFontDialog dialog(m_text->font(), this);
    dialog.setObjectName(u"MyDialog"_s);
    CenterForm(this, &dialog);
    setMousePointer(MousePointer::Default);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QFont chosen = dialog.selectedFont();
    QFont font = m_text->font();
    const qreal points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : font.pointSizeF();
    EditorSettings &settings = editorSettings();
    settings.fontName = chosen.family();
    settings.fontSize = qint16(std::clamp(qRound(points), SmallestFont, LargestFont));
    settings.fontBold = chosen.bold();
    settings.fontItalic = chosen.italic();
    font.setFamily(settings.fontName);
    font.setPointSize(settings.fontSize);
    font.setBold(settings.fontBold);
    font.setItalic(settings.fontItalic);
    m_text->setFont(font);
    m_text->viewport()->update();
    saveSettings();
    return {};
}

void frmCreateWiz::CodeBlockView()
{
    const QTextDocument *document = m_text->document();
    const QString widget = boxText(document);
    const qsizetype caret
        = toStoredPosition(widget, textPosition(document, m_text->textCursor().selectionStart()));
    QString name;
    // Only an empty name is refused; blanks are part of the name the code block is asked for.
    if (!delimitedNameAt(toStoredText(widget), caret, m_wizard.LeftDelimiter,
                         m_wizard.RightDelimiter, name)
        || name.isEmpty()) {
        ShowMessage(u"Cursor not under delimited name."_s);
        return;
    }
    KeywordInfo keyword;
    if (keywordLookup(name, keyword)) {
        // The keyword's own topic; a number, which has none, opens the contents.
        QDir::setCurrent(appFolder()); // failure ignored: the help is found by its folder
        showHelp(keyword.helpContext, this);
        return;
    }
    showCodeBlock(this, name);
}

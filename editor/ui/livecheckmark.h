#pragma once

#include "editor/livecheck.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>

class QLabel;
class QPlainTextEdit;
class frmCreateWiz;

// The live check of a development window: a pause after the text changes, it compiles the
// wizard in the background and marks the span of the first fault in the text area with a wavy
// underline (a selection of the view: the document, its undo stack and its modified flag stay
// as they are) and shows its message in the status bar; the mark goes when the text compiles.
// A wizard being run is not checked, a plain-text wizard never has a mark.
class LiveCheckMark : public QObject
{
    Q_OBJECT

public:
    explicit LiveCheckMark(frmCreateWiz *window);

    LiveCheck &check() { return m_check; }
    // The marked span, without a selection when there is no mark. A fault of no length is
    // marked on the character before it (or after it, at the start of the text).
    QTextCursor mark() const { return m_mark; }
    const LiveCheckResult &lastResult() const { return m_result; }

Q_SIGNALS:
    // A result has been shown (the mark set or cleared).
    void shown();

private:
    std::optional<LiveCheckInput> input() const;
    void show(const LiveCheckResult &result);
    void setStatus(const QString &text);

    QPointer<frmCreateWiz> m_window;
    QPointer<QPlainTextEdit> m_text;
    QPointer<QLabel> m_status;
    LiveCheck m_check;
    LiveCheckResult m_result;
    QTextCursor m_mark;
    QString m_shownMessage; // the last text written into the status bar
};

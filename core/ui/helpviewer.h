#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QTextBrowser;

// The suite's help: a window over the topics in the program folder's help/ folder, with Back,
// Forward, Contents, Index and a search over the text of every topic. A window's topic is
// found by its help context number, a keyword's reference page by its name (helptopics.h).
// Escape closes it.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);
    // Shows the topic of a context number; an unknown number shows the contents.
    void showTopic(int context);
    // Shows a page given relative to the help folder; a missing page shows the contents.
    void showPage(const QString &page);
    void showContents();
    void showIndex();
    // Shows the list of topics that hold every word of `query`.
    void search(const QString &query);
    // Moves the window beside `caller`'s window (see helpWindowPlace).
    void placeBeside(QWidget *caller);

    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_search; }

    static QString topicFile(int context); // empty when the topic is missing
    static QString helpFolder();           // the program folder's help/, unless set
    static void setHelpFolder(const QString &folder);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextBrowser *m_browser;
    QLineEdit *m_search;
};

// The process's one help window, opened beside `caller` (by default the active window):
// at a context number (0: the contents), at a page, or with the search field ready.
HelpViewer *showHelp(int context = 0, QWidget *caller = nullptr);
HelpViewer *showHelpPage(const QString &page, QWidget *caller = nullptr);
HelpViewer *showHelpSearch(QWidget *caller = nullptr);

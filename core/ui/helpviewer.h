#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The suite's help: a window over the topics in the program folder's help/ folder, one file
// per help context number ("119.html"), and a contents page.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);
    // Shows the topic of a context number; an unknown number shows the contents.
    void showTopic(int context);
    void showContents();
    QTextBrowser *browser() const { return m_browser; }

    static QString topicFile(int context); // empty when the topic is missing
    static QString helpFolder();           // the program folder's help/, unless set
    static void setHelpFolder(const QString &folder);

private:
    QTextBrowser *m_browser;
};

// Opens the process's help window at a context number (0: the contents).
HelpViewer *showHelp(int context = 0);

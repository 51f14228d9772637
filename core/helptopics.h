#pragma once

#include <QList>
#include <QString>

// Where the help topics are: pages relative to the help folder ("33.html",
// "keywords/if.html"), found by help context number or by keyword.

struct HelpContextTopic
{
    int context;
    QString page;
};

// Every help context number the programs ask for, with its page. The programs' own help
// constants and the keyword table's help contexts are all among them.
const QList<HelpContextTopic> &helpContextTopics();

// The page of a context number; empty when no topic has that number.
QString helpPageForContext(int context);

QString helpContentsPage(); // "contents.html", the home page (context 1)
QString helpIndexPage();    // "index.html", every topic from A to Z

// The page of a keyword of the wizard language, by any of its spellings in any letter case
// (blanks around it ignored, one blank inside "ELSE IF" and "END IF"): "keywords/if.html".
// A number, which only stands in conditions, gives the conditions page. Empty for a name.
QString helpTopicForKeyword(const QString &name);

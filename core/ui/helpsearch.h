#pragma once

#include <QList>
#include <QString>

struct HelpSearchHit
{
    QString page; // relative to the help folder, "/" between folders
    QString title;
    QString excerpt; // the text around the first place the first word stands
};

// The topics of a help folder (its pages and those of its sub-folders) whose title or text
// holds every word of `query`, each at the start of a word, ignoring letter case: "prompt"
// finds "Prompts" and "PROMPTNOW" but not "reprompt". Topics whose title holds every word come
// first, then the others, each group by title. Pages marked <meta name="robots"
// content="noindex"> (the contents and the index) are left out.
QList<HelpSearchHit> searchHelp(const QString &folder, const QString &query);

// A page listing the hits, each linked to its topic in `folder`.
QString helpSearchResultsHtml(const QString &folder, const QString &query,
                              const QList<HelpSearchHit> &hits);

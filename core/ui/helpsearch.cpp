/*
 * Searches the help pages by reading each HTML file afresh for a query; no index is kept.
 * searchHelp() turns the query into one pattern per word, reduces each page to title and plain
 * text, and sorts the matches into two groups. helpSearchResultsHtml() then renders the hits as a
 * page of links. The two share no state, and the second must get the same folder as the first,
 * since a hit's page is relative to it.
 */
#include "helpsearch.h"

#include "core/helptopics.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Topic
{
    QString page;
    QString title;
    QString text;
};

// False means that the page is to be left out, either because it cannot be opened or because it is
// marked noindex.
bool readTopic(const QString &folder, const QString &path, Topic &topic)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(file.readAll());
    // Matches only with the name attribute directly before content, so a page to be left out has
    // to write them in that order.
    static const QRegularExpression noIndex(
        uR"(<meta\s+name\s*=\s*"robots"\s+content\s*=\s*"noindex")"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (noIndex.match(html).hasMatch())
        return false;
    QTextDocument document;
    document.setHtml(html);
    topic.page = QDir(folder).relativeFilePath(path);
    topic.title = document.metaInformation(QTextDocument::DocumentTitle);
    // Runs of white space, line breaks included, become single blanks; excerpt() relies on this
    // when it looks for blanks to cut at.
    topic.text = document.toPlainText().simplified();
    return true;
}

// A word of the query, found where a word starts.
QRegularExpression wordStart(const QString &word)
{
    // Escaped so that a word such as "c++" is taken literally. With Unicode properties an accented
    // letter counts as part of a word, so no match starts right after one.
    return QRegularExpression(u"(?<!\\w)"_s + QRegularExpression::escape(word),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
}

bool holdsAll(const QString &text, const QList<QRegularExpression> &words)
{
    return std::all_of(words.begin(), words.end(),
                       [&](const QRegularExpression &w) { return w.match(text).hasMatch(); });
}

// Cuts about 60 characters on each side of the first match. For a match from 200 to 206, begin
// starts at 140 and moves to 144 if the next blank is at 143; end starts at 266 and moves back to
// 263 if the last blank is there.
QString excerpt(const QString &text, const QRegularExpression &word)
{
    constexpr qsizetype Around = 60;
    const QRegularExpressionMatch m = word.match(text);
    // The word may stand in the title alone; the excerpt is then the start of the text.
    if (!m.hasMatch())
        return text.left(2 * Around);
    // Whole words only: from after a blank to before one.
    qsizetype begin = std::max<qsizetype>(0, m.capturedStart() - Around);
    if (begin > 0) {
        const qsizetype blank = text.indexOf(u' ', begin);
        // Without a blank before the match the excerpt starts at the match itself, which is thus
        // never cut.
        begin = blank < 0 || blank >= m.capturedStart() ? m.capturedStart() : blank + 1;
    }
    qsizetype end = std::min(text.size(), m.capturedEnd() + Around);
    if (end < text.size())
        end = std::max(m.capturedEnd(), text.lastIndexOf(u' ', end));
    return (begin > 0 ? u"\u2026"_s : QString()) + text.mid(begin, end - begin)
           + (end < text.size() ? u"\u2026"_s : QString());
}

} // namespace

QList<HelpSearchHit> searchHelp(const QString &folder, const QString &query)
{
    QList<QRegularExpression> words;
    for (const QString &w : query.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
        words.append(wordStart(w));
    // Without words, holdsAll() would be true for every topic.
    if (words.isEmpty())
        return {};
    QList<HelpSearchHit> inTitle, inText;
    QDirIterator it(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        Topic topic;
        if (!readTopic(folder, it.next(), topic))
            continue;
        // The title is joined to the text for the second test, so a topic is found when one word
        // stands in its title and another in its text.
        if (holdsAll(topic.title, words))
            inTitle.append({topic.page, topic.title, excerpt(topic.text, words.first())});
        else if (holdsAll(topic.title + u' ' + topic.text, words))
            inText.append({topic.page, topic.title, excerpt(topic.text, words.first())});
    }
    // Equal titles are ordered by page, so the result does not depend on the order in which the
    // folder is read.
    auto byTitle = [](const HelpSearchHit &a, const HelpSearchHit &b) {
        const int c = a.title.compare(b.title, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.page < b.page;
    };
    std::sort(inTitle.begin(), inTitle.end(), byTitle);
    std::sort(inText.begin(), inText.end(), byTitle);
    return inTitle + inText;
}

QString helpSearchResultsHtml(const QString &folder, const QString &query,
                              const QList<HelpSearchHit> &hits)
{
    // Links are absolute because the results page has a search address, not one in the help
    // folder. The slash at the end lets page names be appended directly.
    const QString base = QUrl::fromLocalFile(folder + u'/').toString();
    QString html
        = u"<html><head><title>Search results</title>"
          "<link rel=\"stylesheet\" type=\"text/css\" href=\"%1help.css\"></head><body>"_s.arg(
              base);
    const QString asked = query.simplified().toHtmlEscaped();
    if (hits.isEmpty()) {
        html += u"<h1>No topic found</h1><p>No topic holds every word of <b>%1</b>. Try fewer "
                "words, or the start of a word: <i>prompt</i> also finds <i>prompts</i>.</p>"_s.arg(
                    asked);
    } else {
        html += u"<h1>Search results</h1><p>%1 found for <b>%2</b>:</p><ul>"_s.arg(
            hits.size() == 1 ? u"One topic"_s : QString::number(hits.size()) + u" topics"_s, asked);
        for (const HelpSearchHit &hit : hits) {
            // One arg() call fills all four places at once, so a "%1" inside a title or excerpt is
            // not taken for a place to fill.
            html += u"<li><a href=\"%1%2\">%3</a><br><span class=\"excerpt\">%4</span></li>"_s.arg(
                base, hit.page, hit.title.toHtmlEscaped(), hit.excerpt.toHtmlEscaped());
        }
        html += u"</ul>"_s;
    }
    html += u"<p class=\"nav\"><a href=\"%1%2\">Contents</a> | <a href=\"%1%3\">Index</a></p>"
            "</body></html>"_s.arg(base, helpContentsPage(), helpIndexPage());
    return html;
}

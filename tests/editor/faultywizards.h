#pragma once

// Faulty wizards with the fault a compile-only run reports for each: the message, and the span
// it selects in the stored text (CR LF line breaks). Compile Only through the engine and the
// live check of the development window both read this table, so that each row holds for both.

#include "support/enginerun.h"

#include "core/crlf.h"

#include <QList>
#include <QString>
#include <QtTest>

struct FaultyWizard
{
    const char *row;  // what the row shows
    QString text;     // as stored, CR LF
    QString selected; // the stored text of the span (empty: a span of no length)
    qsizetype start;  // where the span starts in the stored text, from 0
    QString message;  // the engine's Msg
    QString left = QStringLiteral("<");
    QString right = QStringLiteral(">");
};

// The code block that the row "a code block of the catalog, then a fault" uses; each catalog
// that compiles the table holds it.
inline bool storeFaultyWizardCodeBlocks()
{
    return storeCodeBlock(QStringLiteral("Greeting"), QStringLiteral("Hello"));
}

inline const QList<FaultyWizard> &faultyWizards()
{
    using namespace Qt::StringLiterals;
    // A yes/no prompt A, for conditions: 23 characters.
    static const QString yesNo = u"<PROMPT> YN,A,\"a\",Yes\r\n"_s;
    static const QString open = yesNo + u"<IF> A THEN\r\nx\r\n"_s;
    static const QString openLast = yesNo + u"x\r\n<IF> A THEN"_s;
    static const QString openText = yesNo + u"<IF> A THEN\r\nx"_s;
    static const QList<FaultyWizard> rows{
        {"an unmatched delimiter on the first line", u"x <Name\r\n"_s, u"<Name"_s, 2,
         u"Unmatched Delimiter"_s},
        {"an unmatched delimiter after two CR LF line breaks", u"one\r\ntwo <oops\r\nthree\r\n"_s,
         u"<oops"_s, 9, u"Unmatched Delimiter"_s},
        {"an unmatched delimiter of two characters", u"x {{Name\r\n"_s, u"{{Name"_s, 2,
         u"Unmatched Delimiter"_s, u"{{"_s, u"}}"_s},
        {"a left delimiter inside a name", u"a <b <c> d\r\n"_s, u"b <c"_s, 3,
         u"Unable to find definition for 'b <c'"_s},
        {"a keyword after a multi-byte character", u"caf\u00e9 <ENDIF>\r\n"_s, u"<ENDIF>"_s, 5,
         u"Keyword must appear at beginning of line."_s},
        {"a keyword after a character of two code units", u"\U0001F600 line\r\nx <ELSE>\r\n"_s,
         u"<ELSE>"_s, 11, u"Keyword must appear at beginning of line."_s},
        {"a keyword not at the start of a line", u"x <'> c\r\n"_s, u"<'> c"_s, 2,
         u"Keyword must appear at beginning of line."_s},
        {"a keyword of two-character delimiters not at the start", u"x {{ENDIF}}\r\n"_s,
         u"{{ENDIF}}"_s, 2, u"Keyword must appear at beginning of line."_s, u"{{"_s, u"}}"_s},
        {"an Else after multi-byte characters on the line above",
         u"h\u00e9llo \U0001F600 w\u00f6rld\r\n<ELSE> x <Name\r\n"_s, u"<ELSE> x <Name"_s, 16,
         u"There is no matching 'If' for this 'Else."_s},
        {"an Else on the last line without a line break", u"a\r\nb\r\n<ELSE>"_s, u"<ELSE>"_s, 6,
         u"There is no matching 'If' for this 'Else."_s},
        {"an Endif on the last line without a line break", u"a\r\nb\r\n<ENDIF>"_s, u"<ENDIF>"_s, 6,
         u"There is no matching 'If' for this 'Endif."_s},
        {"an Endif too many", yesNo + u"<IF> A THEN\r\n<ENDIF>\r\n<ENDIF>\r\n"_s, u"<ENDIF>"_s, 45,
         u"There is no matching 'If' for this 'Endif."_s},
        {"two Else in one If", yesNo + u"<IF> A THEN\r\n<ELSE>\r\n<ELSE>\r\n<ENDIF>\r\n"_s,
         u"<ELSE>"_s, 44, u"Multiple 'Else' keywords in one if block."_s},
        // The check for open blocks stands at the end of the text, also past the last line:
        // the span has no length there.
        {"an If left open: nothing selected, at the end", open, QString(), open.size(),
         u"'If' without 'Endif'."_s},
        {"an If left open on a last line without a line break", openLast, QString(),
         openLast.size(), u"'If' without 'Endif'."_s},
        {"an If left open, the text ending in a line without a break", openText, QString(),
         openText.size(), u"'If' without 'Endif'."_s},
        {"an unbalanced parenthesis in a condition", yesNo + u"<IF> (A THEN\r\nx\r\n<ENDIF>\r\n"_s,
         u"<IF> (A THEN"_s, 23, u"Unbalanced parenthesis."_s},
        {"an unknown name", u"Hi <Who>\r\n"_s, u"Who"_s, 4,
         u"Unable to find definition for 'Who'"_s},
        {"an unknown keyword-like name at the start of a line", u"<FOO> bar\r\n"_s, u"FOO"_s, 1,
         u"Unable to find definition for 'FOO'"_s},
        {"a code block of the catalog, then a fault", u"<Greeting>\r\n<ENDIF>\r\n"_s, u"<ENDIF>"_s,
         12, u"There is no matching 'If' for this 'Endif."_s},
        // Blanks at the very end are no change of the text: a run is handed the text without
        // them, and so is the live check.
        {"an unmatched delimiter before blanks at the end", u"x <Name   "_s, u"<Name"_s, 2,
         u"Unmatched Delimiter"_s},
    };
    return rows;
}

// The table as test data: columns text, left, right, selected, start and message.
inline void addFaultyWizardRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<QString>("message");
    for (const FaultyWizard &w : faultyWizards()) {
        QTest::newRow(w.row) << w.text << w.left << w.right << w.selected << w.start << w.message;
    }
}

// The widget text that the live check's mark of a row covers, as a selection of the text area
// gives it (a line break as a paragraph separator): the span, or for a span of no length the
// character before it.
inline QString markedText(const QString &stored, const QString &selected, qsizetype start)
{
    qsizetype first = qMin(start, stored.size());
    qsizetype length = qMin(selected.size(), stored.size() - first);
    if (length == 0) {
        first = toStoredPosition(toWidgetText(stored), toWidgetPosition(stored, first) - 1);
        length = stored.mid(first, 2) == QLatin1String("\r\n") ? 2 : 1;
    }
    return toWidgetText(stored.mid(first, length))
        .replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
}

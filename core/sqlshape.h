#pragma once

#include <QString>
#include <QVariantList>

// A statement split into its shape and its values: the string and integer literals of its
// WHERE, VALUES and SET clauses become numbered parameters. "Update Wizard set wzd_name =
// 'A''s' where wzd_id = 7" has the shape "Update Wizard set wzd_name = ?1 where wzd_id = ?2"
// with the values A's and 7. Bound values mean what the literals meant, and the shape can be
// prepared once for many statements that differ only in their values.
//
// Only SELECT, INSERT, UPDATE and DELETE are split, and no literal after ORDER BY, GROUP BY or
// LIMIT (where a number names a column or a count). A text that could read otherwise
// (parameters of its own, a blob literal, an unclosed quote) keeps its shape whole.
struct SqlShape
{
    QString shape;
    QVariantList values; // QString or qint64, for ?1, ?2, ...

    static SqlShape of(const QString &sql);
};

#pragma once

#include <QString>
#include <QStringView>

struct RunContext;

// Where the next item of a line stands: the first left delimiter of `rest`, and after it a
// second left delimiter (the pair stands for one), or the right delimiter that ends the item,
// or nothing more on the line.
struct SegmentCut
{
    enum Kind { Plain, Doubled, Item, Unmatched };
    Kind kind = Plain;    // Plain: no left delimiter at all
    qsizetype left = -1;  // where the left delimiter starts
    qsizetype right = -1; // Item: where the right delimiter starts
};
SegmentCut cutSegment(QStringView rest, const QString &left, const QString &right);

// Scans the next segment of the line remainder: text up to the next left delimiter, and the
// item after it. Returns the item's kind (Item::...), with ItemText, ItemCode, TextBefore,
// ItemStart and the error span set, a history snapshot taken before the first delimited
// item of the segment, and the remainder moved past the item.
int scanSegment(RunContext &ctx);

// "value" or value: the value of PREFIX, SUFFIX, SEPARATOR, PREFIXADD and DEFINE. On failure
// the run's message says why, or stays as it was when the quotes are not at the value's ends.
bool readQuotedValue(RunContext &ctx, const QString &text, QString &value);

#pragma once

#include <QString>
#include <QStringView>

// Appends `text` to `to` as QString::append does, in fewer steps for the many short pieces
// of a generated text: the storage grows by doubling and the characters are copied in one
// go. A `text` that lies inside `to` itself is left to QString::append.
void appendText(QString &to, QStringView text);

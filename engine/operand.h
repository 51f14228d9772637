#pragma once

#include <QString>

// One entry of a condition's operand list (also a name standing in the text, or the name of
// an immediate prompt).
struct Operand
{
    qint16 kind = 0;
    QString name;
    QString value;
    int *token = nullptr; // where the name's entry in the name table is kept, if anywhere
};

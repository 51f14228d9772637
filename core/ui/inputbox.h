#pragma once

#include <QString>

class QWidget;

// A plain input box over `owner`: the prompt (line breaks as typed into it), a line holding
// `defaultAnswer` to type the answer in, OK and Cancel. True with the answer on OK; false when
// the user cancels.
bool InputBox(QWidget *owner, const QString &prompt, const QString &title,
              const QString &defaultAnswer, QString &answer);

#pragma once

#include <QJsonObject>
#include <QString>

// Runs a wizard given as text (line feeds read as CR LF) with an answer script, the way
// kvrnrun does, and returns its JSON report. Needs a catalog (see TestCatalog).
struct EngineRun
{
    QString text;
    QString answers;
    bool compile = false;
    QString left = QStringLiteral("<");
    QString right = QStringLiteral(">");
    QString notes;

    QJsonObject run() const;
};

// Adds a code block to the catalog the layer works on.
bool storeCodeBlock(const QString &name, const QString &text, bool allowOverride = false,
                    const QString &prompt = QString());

// Saves a wizard in the catalog's root folder (line feeds read as CR LF; usage notes "Notes of"
// and the name) and returns its key; an empty left delimiter makes it plain text (without a
// right delimiter).
qint32 storeWizard(const QString &name, const QString &text,
                   const QString &left = QStringLiteral("<"),
                   const QString &right = QStringLiteral(">"));

class WizardClass;
// Gives the engine a text-mode wizard with the delimiters < and > (line feeds read as CR LF).
void setTextWizard(WizardClass &engine, const QString &text);

#pragma once

#include <QString>

class QWidget;

// Loads the wizard and shows its usage notes in the read-only properties dialog ("Properties"),
// centred over `over`, modal. False with WizardLoad's message when the wizard cannot be loaded.
bool showUsageNotes(QWidget *over, qint32 wizardId, QString &errorText);

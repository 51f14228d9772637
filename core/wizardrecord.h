#pragma once

#include <QString>

// One wizard in memory: its row in Wizard and its text, joined from WizardDetail.
struct WizardRecord
{
    bool Changed = false; // edited since the last load or save
    bool Exists = false;  // the record has its row in Wizard
    qint32 TreeID = -1;   // folder key; -1 is the root
    qint32 ID = 0;        // wizard key; 0 for a wizard never saved
    QString Name;
    QString Description;
    QString Help; // usage notes
    QString Text;
    QString LeftDelimiter;
    QString RightDelimiter;
    qint16 AddIn16 = 0; // 1 when a favourite of the 16-bit add-in
    qint16 AddIn32 = 0; // 1 when a favourite of the 32-bit add-in
};

// The wizard text is stored in pieces of this many characters.
constexpr int WizardPieceLength = 32768;

bool WizardLoad(WizardRecord &wizard, QString &errorText);
// WizardLoad for code that reads many wizards in one go (an export): the same record and
// messages, but its folder does not become the current one of the settings (Directory/TreeID).
bool readWizard(WizardRecord &wizard, QString &errorText);
// Saves the record. `existingId` is the key of the wizard that already bears the record's
// name in the target folder, or 0; a key other than the record's own asks before replacing
// that wizard.
bool WizardSave(WizardRecord &wizard, qint32 existingId, bool &cancelled, QString &errorText,
                int *errorNumber = nullptr);
bool DBWizardName(QString &errorText, QString &name, qint32 wizardId);

// The SQL literal of one piece of wizard text: like DBQuote, but blanks are kept.
QString wizardPieceLiteral(const QString &piece);

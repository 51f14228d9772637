/*
 * Copies the fields of a wizard between its catalog form and its transfer form, without checks or
 * conversions.
 */
#include "transferwizard.h"

TransferRecord transferRecordOf(const WizardRecord &wizard, const QString &path)
{
    TransferRecord record;
    record.path = path;
    record.name = wizard.Name;
    record.description = wizard.Description;
    record.help = wizard.Help;
    record.text = wizard.Text;
    record.leftDelimiter = wizard.LeftDelimiter;
    record.rightDelimiter = wizard.RightDelimiter;
    record.addIn16 = wizard.AddIn16;
    record.addIn32 = wizard.AddIn32;
    return record;
}

// The record's path is not copied: the caller must already have turned it into the key `folder`.
// The wizard's key is left at its default.
WizardRecord wizardRecordOf(const TransferRecord &record, qint32 folder)
{
    WizardRecord wizard;
    wizard.TreeID = folder;
    wizard.Name = record.name;
    wizard.Description = record.description;
    wizard.Help = record.help;
    wizard.Text = record.text;
    wizard.LeftDelimiter = record.leftDelimiter;
    wizard.RightDelimiter = record.rightDelimiter;
    wizard.AddIn16 = record.addIn16;
    wizard.AddIn32 = record.addIn32;
    return wizard;
}

#pragma once

#include "transferfile.h"

#include "core/wizardrecord.h"

// A wizard of the catalog as a record of a transfer file, below the folder path `path`.
TransferRecord transferRecordOf(const WizardRecord &wizard, const QString &path);

// A record of a transfer file as a new wizard of the folder `folder`.
WizardRecord wizardRecordOf(const TransferRecord &record, qint32 folder);

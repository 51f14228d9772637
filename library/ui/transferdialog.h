#pragma once

#include <QString>

class frmLibrary;
struct TransferHost;

// The command context of a transfer: where the command was given.
namespace TransferContext {
constexpr int Outline = 1;
constexpr int List = 2;
} // namespace TransferContext

// Export (111) and Import (112): asks for the transfer file, builds the transfer job and runs
// it. `context` is the pane the command came from (TransferContext); `host` is what the job
// reports to the window. False with the message that is due.
bool TransferDialog(frmLibrary &window, int context, bool import, const TransferHost &host,
                    QString &errorText);

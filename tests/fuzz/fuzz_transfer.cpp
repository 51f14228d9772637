// Fuzzes the reader of transfer files: each input is a transfer file, imported into the root
// of a scratch catalog with every question answered Yes (to All), so that folders are created,
// wizards replaced and long texts skipped. An import must end without crash, and the text of
// the input must read back to the same bytes.

#include "core/messagebox.h"
#include "core/treeclass.h"
#include "core/windows1252.h"
#include "fuzzcatalog.h"
#include "library/transfer.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

class YesToEverything : public MessagePresenter
{
public:
    int present(const QString &, int buttons, const QString &) override
    {
        for (const MessageButton &button : messageButtonSet(buttons)) {
            if (button.value == MessageResponse::YesToAll)
                return MessageResponse::YesToAll;
        }
        return messageButtonSet(buttons).constFirst().value;
    }
};

YesToEverything g_answers;

// The catalog as it was made: its root and nothing else.
void emptyCatalog()
{
    StatementList &statements = dbStatementList();
    statements.add(u"Delete from WizardDetail"_s);
    statements.add(u"Delete from Wizard"_s);
    statements.add(u"Delete from Tree where tree_id <> -1"_s);
    QString error;
    abortUnless(DBExecute(statements, error), error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    openScratchCatalog();
    setMessagePresenter(&g_answers);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray back;
    qsizetype bad = -1;
    if (!encodeWindows1252(decodeWindows1252(bytes), back, bad) || back != bytes) {
        std::fprintf(stderr, "the text of the input does not read back to its bytes\n");
        std::abort();
    }

    const DBLoginScope login; // one open catalog for the import and the clean-up
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    QString error;
    ImportTransferFile(file, RootFolderID, error);
    if (file.pos() > file.size()) {
        std::fprintf(stderr, "read past the end: %lld of %lld\n",
                     static_cast<long long>(file.pos()), static_cast<long long>(file.size()));
        std::abort();
    }
    emptyCatalog();
    return 0;
}

// Transfer files of 10,000 wizards with 4 KB texts: importing one into a new catalog beside bare
// SQLite inserting the same rows (same schema, same pragmas, one transaction per wizard), and
// exporting the catalog beside bare SQLite reading the same rows and writing the same bytes.
//
//   build/bench/bench_transfer

#include "benchcatalog.h"
#include "core/catalogdb.h"
#include "core/messagebox.h"
#include "core/treeclass.h"
#include "library/transfer.h"
#include "library/transferfile.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The same 10000 wizards take two routes into a catalog (importTransferFile and insertBare) and
// two out of it (DBExportTree and a hand-written reader). The hand-made transfer file is both the
// import's input and the size that the two exports must reach. Its records, the rows of insertBare
// and the bare reader's field order therefore have to change together.
constexpr int Wizards = 10000;

QString wizardName(int i)
{
    // Five digits with leading zeros make the order by name equal the order by index, so exports
    // sorted by name list the wizards as the hand-made file does.
    return u"Wizard %1"_s.arg(i, 5, 10, QChar(u'0'));
}

// The export's completion message goes nowhere.
class Silent : public MessagePresenter
{
public:
    int present(const QString &, int buttons, const QString &) override
    {
        return messageDefaultResponse(buttons);
    }
};

// The rows of one wizard as bare SQLite writes them.
struct Row
{
    QByteArray name;
    QByteArray description;
    QByteArray text;
};

// Built at the first call and kept until the program ends, which lets insertBare bind pointers
// into it without copies.
const std::vector<Row> &rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> made;
        for (int i = 0; i < Wizards; ++i)
            made.push_back(
                {wizardName(i).toUtf8(), "Benchmark wizard", benchWizardText(i).toUtf8()});
        return made;
    }();
    return all;
}

// Accepts the three codes that mean success. sqlite3_errmsg tells of the latest call on the
// connection, so check has to come directly after the call it judges.
void check(int rc, sqlite3 *db, benchmark::State &state)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        state.SkipWithError(sqlite3_errmsg(db));
}

// Opens an existing catalog only: without SQLITE_OPEN_CREATE a missing file is an error, not a new
// database. The synchronous setting belongs to the connection, so it is set at each opening. The
// caller closes the connection.
sqlite3 *openBare(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 20000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    return db;
}

// Inserts every row into the root, one transaction per wizard, with bound parameters.
void insertBare(sqlite3 *db, benchmark::State &state)
{
    sqlite3_stmt *insertWizard = nullptr;
    sqlite3_stmt *insertDetail = nullptr;
    // The folder key is the literal -1, the root, so the first parameter is the id and the name is
    // the second. The one-piece count and the delimiters match what transferFilePath writes and
    // what the detail insert adds.
    sqlite3_prepare_v2(db,
                       "insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc, wzd_help, "
                       "wzd_dtl_count, wzd_addin16, wzd_addin32, wzd_delim_left, "
                       "wzd_delim_right) values (?, -1, ?, ?, '', 1, 0, 0, '<', '>')",
                       -1, &insertWizard, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro) values "
                       "(?, 1, ?)",
                       -1, &insertDetail, nullptr);
    int id = 1001;
    for (const Row &row : rows()) {
        // Takes the write lock at once instead of at the first insert. Both statements are
        // prepared outside the loop and reused, so a pass costs only binding, stepping and the
        // commit.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, state);
        sqlite3_bind_int(insertWizard, 1, id);
        // SQLITE_STATIC makes SQLite use the bytes in place, so they must outlive the step; rows()
        // holds them for the whole run.
        sqlite3_bind_text(insertWizard, 2, row.name.constData(), int(row.name.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insertWizard, 3, row.description.constData(), int(row.description.size()),
                          SQLITE_STATIC);
        check(sqlite3_step(insertWizard), db, state);
        // A statement must be reset before it can be bound again for the next wizard.
        sqlite3_reset(insertWizard);
        sqlite3_bind_int(insertDetail, 1, id);
        sqlite3_bind_text(insertDetail, 2, row.text.constData(), int(row.text.size()),
                          SQLITE_STATIC);
        check(sqlite3_step(insertDetail), db, state);
        sqlite3_reset(insertDetail);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, state);
        ++id;
    }
    // Both must be finalized before the caller closes the connection, as sqlite3_close refuses
    // while statements are left.
    sqlite3_finalize(insertWizard);
    sqlite3_finalize(insertDetail);
}

// The transfer file of all rows, made once.
const QString &transferFilePath()
{
    // Declared before path, whose initializer writes into it; the directory goes away with its
    // file at the program's end.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(u"bench.kvw"_s);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        // The signature stands once at the head of the file, followed by the records with nothing
        // between them.
        out.write(transferSignatureBytes());
        for (int i = 0; i < Wizards; ++i) {
            TransferRecord record;
            record.name = wizardName(i);
            record.description = u"Benchmark wizard"_s;
            record.text = benchWizardText(i);
            record.leftDelimiter = u"<"_s;
            record.rightDelimiter = u">"_s;
            QByteArray bytes;
            QString error;
            encodeTransferRecord(record, bytes, error);
            out.write(bytes);
        }
        return file;
    }();
    return path;
}

void countWizards(const QString &catalog, benchmark::State &state)
{
    sqlite3 *db = openBare(catalog);
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from Wizard", -1, &count, nullptr);
    sqlite3_step(count);
    if (sqlite3_column_int(count, 0) != Wizards)
        state.SkipWithError("not every wizard is there");
    sqlite3_finalize(count);
    sqlite3_close(db);
}

void BM_ImportTransferFile(benchmark::State &state)
{
    // Asked for before the loop, so that making the file is not timed.
    const QString file = transferFilePath();
    Silent silent;
    setMessagePresenter(&silent);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs an empty catalog: rows left from the pass before would make countWizards
        // see 20000 instead of 10000.
        auto scratch = std::make_unique<Scratch>();
        state.ResumeTiming();
        QString error;
        if (!importTransferFile(file, RootFolderID, error))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        countWizards(scratch->path, state);
        // Dropped while the clock is stopped, so clearing away the catalog does not count.
        scratch.reset();
        state.ResumeTiming();
    }
    // The presenter is a local object, so it must be unset before the function returns.
    setMessagePresenter(nullptr);
    // As a rate, the total is divided by the measured time: three passes make 30000 wizards over
    // the time of all three.
    state.counters["wizards/s"] = benchmark::Counter(double(Wizards) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_BareSqliteInsert(benchmark::State &state)
{
    // Builds the rows now, so that the first pass does not pay for them.
    rows();
    for (auto _ : state) {
        state.PauseTiming();
        auto scratch = std::make_unique<Scratch>();
        state.ResumeTiming();
        sqlite3 *db = openBare(scratch->path);
        insertBare(db, state);
        sqlite3_close(db);
        state.PauseTiming();
        countWizards(scratch->path, state);
        scratch.reset();
        state.ResumeTiming();
    }
    state.counters["wizards/s"] = benchmark::Counter(double(Wizards) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// A catalog of all rows, made once, for the exports.
Scratch &filledCatalog(benchmark::State &state)
{
    // Filled by whichever export benchmark asks first and shared by the later ones, so they may
    // read the catalog but must not change its rows. Errors in filling go to the state of that
    // first benchmark.
    static Scratch *scratch = nullptr;
    if (!scratch) {
        scratch = new Scratch;
        sqlite3 *db = openBare(scratch->path);
        insertBare(db, state);
        sqlite3_close(db);
    }
    return *scratch;
}

void BM_ExportTransferFile(benchmark::State &state)
{
    Scratch &catalog = filledCatalog(state);
    // DBExportTree is given no path, so the current catalog must be set here; an earlier benchmark
    // may have worked on another.
    dbSetDatabaseName(catalog.path);
    Silent silent;
    setMessagePresenter(&silent);
    const QString file = catalog.dir.filePath(u"export.kvw"_s);
    for (auto _ : state) {
        QString error;
        if (!exportTransferFile(
                file, ExportMode::NewFile,
                [](QIODevice &device, QString &errorText) {
                    return DBExportTree(device, RootFolderID, QString(), errorText);
                },
                error))
            state.SkipWithError(qPrintable(error));
    }
    setMessagePresenter(nullptr);
    // Compares sizes only. The same file is written in each pass, so output appended to it would
    // show up here as well.
    if (QFile(file).size() != QFile(transferFilePath()).size())
        state.SkipWithError("the export differs from the file made by hand");
    state.counters["wizards/s"] = benchmark::Counter(double(Wizards) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// A field is its size as four little-endian bytes, then its bytes: "abc" becomes 03 00 00 00 61 62
// 63, and an empty field is four zero bytes.
void appendField(QByteArray &out, const char *bytes, int size)
{
    char length[4];
    qToLittleEndian<qint32>(size, length);
    out.append(length, 4);
    out.append(bytes, size);
}

// state.range(0): 1 when the reads share one read transaction, as the export's do.
void BM_BareSqliteExport(benchmark::State &state)
{
    const bool oneTransaction = state.range(0) != 0;
    Scratch &catalog = filledCatalog(state);
    const QString file = catalog.dir.filePath(u"bare.kvw"_s);
    for (auto _ : state) {
        sqlite3 *db = openBare(catalog.path);
        // A plain BEGIN takes no lock yet; the read transaction starts with the first step of a
        // select.
        if (oneTransaction)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *wizards = nullptr;
        sqlite3_stmt *pieces = nullptr;
        sqlite3_prepare_v2(db,
                           "select wzd_id, wzd_name, wzd_desc, wzd_help, wzd_delim_left, "
                           "wzd_delim_right, wzd_addin16, wzd_addin32 from Wizard where "
                           "tree_id = -1 order by wzd_name",
                           -1, &wizards, nullptr);
        sqlite3_prepare_v2(db,
                           "select wzd_dtl_macro from WizardDetail where wzd_id = ? order by "
                           "wzd_dtl_seq",
                           -1, &pieces, nullptr);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(transferSignatureBytes());
        QByteArray record;
        while (sqlite3_step(wizards) == SQLITE_ROW) {
            record.clear();
            // Each record opens with an empty field. With a 12-byte name and a 16-byte
            // description, a record comes to 68 bytes plus the text: nine sizes of 4 bytes, and 32
            // bytes of other content.
            appendField(record, "", 0);
            for (int column : {1, 2, 3}) {
                // Fetched before sqlite3_column_bytes is asked, so that the size is that of the
                // UTF-8 text.
                const auto *text
                    = reinterpret_cast<const char *>(sqlite3_column_text(wizards, column));
                appendField(record, text, sqlite3_column_bytes(wizards, column));
            }
            QByteArray text;
            sqlite3_bind_int(pieces, 1, sqlite3_column_int(wizards, 0));
            // Joins the pieces in sequence order; insertBare stores just one for each wizard.
            while (sqlite3_step(pieces) == SQLITE_ROW)
                text.append(reinterpret_cast<const char *>(sqlite3_column_text(pieces, 0)),
                            sqlite3_column_bytes(pieces, 0));
            // Without the reset, binding the next wizard's id would be refused.
            sqlite3_reset(pieces);
            // The text belongs between the help and the left delimiter, which is why the columns
            // are written in two loops.
            appendField(record, text.constData(), int(text.size()));
            // Columns 6 and 7 are numbers that SQLite turns into text here: 0 becomes the one-byte
            // field "0".
            for (int column : {4, 5, 6, 7}) {
                const auto *value
                    = reinterpret_cast<const char *>(sqlite3_column_text(wizards, column));
                appendField(record, value, sqlite3_column_bytes(wizards, column));
            }
            out.write(record);
        }
        // flush hands the bytes buffered in QFile to the system, and fsync then forces them to the
        // disk. In the other order the buffered rest would miss the sync.
        out.flush();
        fsync(out.handle());
        out.close();
        // Ends both reads before the COMMIT and the close.
        sqlite3_finalize(wizards);
        sqlite3_finalize(pieces);
        if (oneTransaction)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    if (QFile(file).size() != QFile(transferFilePath()).size())
        state.SkipWithError("the bare export differs from the file made by hand");
    state.counters["wizards/s"] = benchmark::Counter(double(Wizards) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

} // namespace

// The iteration counts are fixed: three insert passes already commit 30000 transactions.
BENCHMARK(BM_BareSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportTransferFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSqliteExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportTransferFile)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

/*
 * Runs an import or export described by one string whose parts are separated by "|".
 * RunTransferJob splits it and runJob chooses the work by the first part: "2|F|5" imports the file
 * F into folder 5, "1|F|1|1|5" exports folder 5 to a new file, and "1|F|2|2|7|9" appends wizards 7
 * and 9.
 */
#include "transfer.h"

#include "core/textutil.h"

#include <QIODevice>

#include <cmath>
#include <exception>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A job has at most this many parts.
constexpr int MaxJobParts = 1000;

// The first part of a job, and the third and fourth of an export.
enum : qint32 { ExportJob = 1, ImportJob = 2, NewFilePart = 1, FolderPart = 1 };

// The number a part starts with ("01" is 1); one beyond the keys' range reads as 0.
qint32 partNumber(const QString &part)
{
    const double value = std::trunc(numericValue(part));
    // The range is tested on the double, because converting one outside the range of qint32 is
    // undefined. "3000000000" exceeds 2147483647 and gives 0.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(value);
}

bool runJob(const QStringList &parts, QString &errorText, const TransferHost &host)
{
    const qint32 kind = partNumber(parts.at(0));
    if (kind == ImportJob) {
        if (parts.size() < 3) {
            errorText = u"Invalid wizard name."_s;
            return false;
        }
        return importTransferFile(parts.at(1), partNumber(parts.at(2)), errorText, host);
    }
    // A job of another kind does nothing and counts as done.
    if (kind != ExportJob)
        return true;
    if (parts.size() < 5) {
        errorText = u"Invalid wizard name."_s;
        return false;
    }
    const ExportMode mode
        = partNumber(parts.at(2)) == NewFilePart ? ExportMode::NewFile : ExportMode::Append;
    if (partNumber(parts.at(3)) == FolderPart) {
        const qint32 folder = partNumber(parts.at(4));
        return exportTransferFile(
            parts.at(1), mode,
            [&](QIODevice &file, QString &error) {
                return DBExportTree(file, folder, QString(), error, host);
            },
            errorText);
    }
    QList<qint32> keys;
    // Every part from the fifth on is a wizard key.
    for (qsizetype i = 4; i < parts.size(); ++i)
        keys.append(partNumber(parts.at(i)));
    return exportTransferFile(
        parts.at(1), mode,
        [&](QIODevice &file, QString &error) { return exportWizardList(file, keys, error, host); },
        errorText);
}

} // namespace

bool RunTransferJob(const QString &job, QString &errorText, const TransferHost &host)
{
    errorText.clear();
    QStringList parts;
    if (!splitList(job, u'|', MaxJobParts, parts)) {
        errorText = u"Invalid wizard name."_s;
        return false;
    }
    // Exceptions become an error text here, so the caller has a single way to learn of a failure.
    try {
        return runJob(parts, errorText, host);
    } catch (const std::exception &e) {
        errorText = QString::fromLocal8Bit(e.what());
        return false;
    }
}

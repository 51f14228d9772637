#include "catalogplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString CatalogFileName = u"KVRN97.MDB"_s;

// SQLite writes its journal files beside the catalog: the folder must be writable too (that
// of the file itself, where the program folder links to it).
bool userMayWrite(const QString &file)
{
    const QFileInfo info(QFileInfo(file).canonicalFilePath());
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

} // namespace

QString userCatalogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + u"/QuorvaneTesselo/"_s + CatalogFileName;
}

QString setupCatalogPath(const QString &programFolder, QString &notice)
{
    notice.clear();
    const QString own = programFolder + u'/' + CatalogFileName;
    if (!QFileInfo::exists(own) || userMayWrite(own))
        return own;
    const QString copy = userCatalogPath();
    if (QFileInfo::exists(copy))
        return copy;
    const QString folder = QFileInfo(copy).absolutePath();
    QString reason;
    QFile installed(own);
    if (!QDir().mkpath(folder))
        reason = u"the folder '%1' could not be made"_s.arg(folder);
    else if (!installed.copy(copy))
        reason = installed.errorString();
    if (!reason.isEmpty()) {
        notice
            = u"Your own copy of the catalog could not be made as '%1': %2. The catalog '%3' "
              u"is used instead; its wizards can be run but not changed."_s.arg(copy, reason, own);
        return own;
    }
    // The copy keeps the installed file's read-only mode.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                    | QFile::WriteUser);
    return copy;
}

#include "catalogplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString CatalogFileName = u"KVRN97.MDB"_s;

// SQLite writes its journal files beside the catalog: the folder must be writable too.
bool userMayWrite(const QString &file)
{
    const QFileInfo info(file);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

} // namespace

QString userCatalogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + u"/QuorvaneTesselo/"_s + CatalogFileName;
}

QString setupCatalogPath(const QString &programFolder)
{
    const QString own = programFolder + u'/' + CatalogFileName;
    if (!QFileInfo::exists(own) || userMayWrite(own))
        return own;
    const QString copy = userCatalogPath();
    if (QFileInfo::exists(copy))
        return copy;
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(own, copy))
        return own;
    // The copy keeps the installed file's read-only mode.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                    | QFile::WriteUser);
    return copy;
}

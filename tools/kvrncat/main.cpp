// kvrncat: builds the starter catalog from its readable text, points the settings store at a
// catalog, and lists what a catalog holds.

#include "catalogsource.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/settings.h"
#include "core/sqldatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "kvrncat: %s\n", qPrintable(message));
    return 1;
}

int usage()
{
    std::fprintf(stderr, "usage: kvrncat build SOURCE-FOLDER CATALOG-FILE\n"
                         "       kvrncat use CATALOG-FILE\n"
                         "       kvrncat list [CATALOG-FILE]\n");
    return 2;
}

int build(const QString &sourceFolder, const QString &target)
{
    // Saving wizards records the current folder in the settings store; keep the build's
    // own records away from the user's settings.
    QTemporaryDir scratchConfig;
    qputenv("XDG_CONFIG_HOME", scratchConfig.path().toLocal8Bit());

    CatalogSource source;
    QString error;
    if (!readCatalogSource(sourceFolder, source, error))
        return fail(error);
    const QString finalPath = QFileInfo(target).absoluteFilePath();
    const QString buildPath = finalPath + u".building"_s;
    QFile::remove(buildPath);
    DBInit(error);
    if (!writeCatalog(source, buildPath, error))
        return fail(error);
    std::error_code ec;
    std::filesystem::rename(buildPath.toStdString(), finalPath.toStdString(), ec);
    if (ec) {
        QFile::remove(buildPath);
        return fail(u"%1: %2"_s.arg(finalPath, QString::fromStdString(ec.message())));
    }
    out() << u"%1: %2 wizards, %3 code blocks"_s.arg(finalPath)
                 .arg(source.wizards.size())
                 .arg(source.codeBlocks.size())
          << Qt::endl;
    return 0;
}

int use(const QString &catalog)
{
    const QString path = QFileInfo(catalog).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return fail(u"%1 does not exist"_s.arg(path));
    if (!saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, path))
        return fail(u"unable to write %1"_s.arg(settingsFile(appKey())));
    out() << u"General/DatabaseName = %1 (in %2)"_s.arg(path, settingsFile(appKey())) << Qt::endl;
    return 0;
}

void listFolder(qint32 folderId, int depth)
{
    const QString indent = QString(depth * 2, u' ');
    Recordset wizards, folders;
    DbError error;
    dbConnection()->openRecordset(
        u"Select wzd_name, wzd_desc from Wizard where tree_id = %1 order by wzd_name"_s.arg(
            folderId),
        wizards, error);
    for (; !wizards.eof(); wizards.moveNext()) {
        out() << indent << DBFieldText(wizards.field(0));
        const QString desc = DBFieldText(wizards.field(1));
        if (!desc.isEmpty())
            out() << u" - "_s << desc;
        out() << Qt::endl;
    }
    dbConnection()->openRecordset(
        u"Select tree_id, tree_name from Tree where tree_parent_id = %1 order by tree_name"_s.arg(
            folderId),
        folders, error);
    for (; !folders.eof(); folders.moveNext()) {
        out() << indent << u"["_s << DBFieldText(folders.field(1)) << u"]"_s << Qt::endl;
        listFolder(qint32(folders.field(0).toLongLong()), depth + 1);
    }
}

int list(const QString &catalog)
{
    QString error;
    DBInit(error);
    if (!catalog.isEmpty())
        dbSetDatabaseName(catalog);
    if (!DBLogin(error)) {
        DBLogout(error);
        return fail(error);
    }
    out() << catalogRootName() << u"  ("_s << QFileInfo(dbDatabaseName()).absoluteFilePath()
          << u")"_s << Qt::endl;
    listFolder(RootFolderID, 1);
    Recordset blocks;
    DbError dbError;
    dbConnection()->openRecordset(
        u"Select code_name, code_prompt from CodeBlock order by code_name"_s, blocks, dbError);
    out() << u"Code blocks:"_s << Qt::endl;
    for (; !blocks.eof(); blocks.moveNext()) {
        const QString prompt = DBFieldText(blocks.field(1));
        out() << u"  "_s << DBFieldText(blocks.field(0))
              << (prompt.isEmpty() ? QString() : u" (asks: "_s + prompt + u")"_s) << Qt::endl;
    }
    DBLogout(error);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == u"build"_s && args.size() == 3)
        return build(args.at(1), args.at(2));
    if (command == u"use"_s && args.size() == 2)
        return use(args.at(1));
    if (command == u"list"_s && args.size() <= 2)
        return list(args.value(1));
    return usage();
}

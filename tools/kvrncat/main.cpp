// kvrncat: builds the starter catalog from its readable text, points the settings store at a
// catalog, lists what a catalog holds, and exports and imports transfer files.

#include "catalogsource.h"
#include "transfercommands.h"

#include "tools/toolcommandline.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/favorites.h"
#include "core/settings.h"
#include "core/sqldatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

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

// SQLite keeps the latest changes of a catalog in files beside it until its last connection
// closes. A new catalog renamed into the old one's place would take them for its own (and be
// damaged by them), so the old catalog is opened and closed once, which folds them into it;
// when they stay, a program still has it open.
bool settleSideFiles(const QString &path, QString &errorText)
{
    const auto sideFile = [&path]() -> std::optional<QString> {
        for (const char *suffix : {"-wal", "-shm", "-journal"}) {
            if (QFileInfo(path + QLatin1StringView(suffix)).isFile())
                return path + QLatin1StringView(suffix);
        }
        return std::nullopt;
    };
    if (!sideFile())
        return true;
    const bool catalogThere = QFileInfo(path).isFile();
    if (catalogThere) {
        DbError error;
        if (const auto db = SqlDatabase::open(path, error)) {
            Recordset tables;
            db->openRecordset(u"Select count(*) from sqlite_master"_s, tables, error);
            db->close(error);
        }
    }
    const std::optional<QString> left = sideFile();
    if (!left)
        return true;
    errorText
        = catalogThere
              ? u"The catalog '%1' is in use by another program; try again."_s.arg(path)
              : u"%1 is left from an earlier catalog of that name; remove it first"_s.arg(*left);
    return false;
}

int build(const QString &sourceFolder, const QString &target, bool force)
{
    const QFileInfo targetInfo(QFileInfo(target).absoluteFilePath());
    const QString finalPath = targetInfo.filePath();
    if (!force && (targetInfo.exists() || targetInfo.isSymLink()))
        return fail(u"%1 already exists; --force replaces it"_s.arg(finalPath));

    // Saving wizards records the current folder in the settings store; keep the build's
    // own records away from the user's settings.
    QTemporaryDir scratchConfig;
    qputenv("XDG_CONFIG_HOME", scratchConfig.path().toLocal8Bit());

    CatalogSource source;
    QString error;
    if (!readCatalogSource(sourceFolder, source, error))
        return fail(error);
    // The new catalog grows in a private folder beside the target: the rename that puts it
    // in place stays on one file system, nothing of a failed build is left behind, and no
    // file of the target's folder is touched before that rename.
    QTemporaryDir scratch(targetInfo.absolutePath() + u"/."_s + targetInfo.fileName()
                          + u"-XXXXXX"_s);
    if (!scratch.isValid())
        return fail(u"%1: %2"_s.arg(finalPath, scratch.errorString()));
    const QString buildPath = scratch.filePath(targetInfo.fileName());
    DBInit(error);
    if (!writeCatalog(source, buildPath, error) || !settleSideFiles(finalPath, error))
        return fail(error);
    if (force) {
        if (QFileInfo(finalPath).isFile()) // the replaced catalog's access rights stay
            QFile::setPermissions(buildPath, QFileInfo(finalPath).permissions());
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(buildPath).toStdString(),
                                QFile::encodeName(finalPath).toStdString(), ec);
        if (ec)
            return fail(u"%1: %2"_s.arg(finalPath, QString::fromStdString(ec.message())));
    } else {
        QFile built(buildPath);
        if (!built.rename(finalPath)) // never over a file that came meanwhile
            return fail(u"%1: %2"_s.arg(finalPath, built.errorString()));
    }
    out() << u"%1: %2 wizards, %3 code blocks"_s.arg(finalPath)
                 .arg(source.wizards.size())
                 .arg(source.codeBlocks.size())
          << Qt::endl;
    return 0;
}

// A switch to another catalog file, as the library's Database command makes one: a file that
// does not open as a catalog changes nothing; the add-ins' favourites lists become those of the
// new catalog.
int use(const QString &catalog)
{
    const QString path = QFileInfo(catalog).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return fail(u"%1 does not exist"_s.arg(path));
    const CatalogThreadScope scope(path);
    const DBLoginScope login;
    if (!login.ok())
        return fail(login.error());
    if (!saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, path))
        return fail(u"unable to write %1"_s.arg(settingsFile(appKey())));
    out() << u"General/DatabaseName = %1 (in %2)"_s.arg(path, settingsFile(appKey())) << Qt::endl;
    QString error;
    if (!publishFavoriteLists(FavoriteLists(), error))
        return fail(
            u"the favourites of %1 could not be listed for the add-ins: %2"_s.arg(path, error));
    return 0;
}

// A folder's wizards, each with its description, one line each.
bool listWizards(qint32 folderId, const QString &indent, QString &errorText)
{
    Recordset wizards;
    DbError error;
    if (!dbConnection()->openRecordset(
            u"Select wzd_name, wzd_desc from Wizard where tree_id = %1 order by wzd_name"_s.arg(
                folderId),
            wizards, error)) {
        errorText = error.description;
        return false;
    }
    for (; !wizards.eof(); wizards.moveNext()) {
        out() << indent << DBFieldText(wizards.field(0));
        const QString desc = DBFieldText(wizards.field(1));
        if (!desc.isEmpty())
            out() << u" - "_s << desc;
        out() << Qt::endl;
    }
    return true;
}

bool listContent(QString &errorText)
{
    // Each folder as "[name]", then its wizards and its subfolders indented one step more.
    const auto listFolder = [](const TreeClass &folder, QString &error) {
        const QString indent = QString(folder.Indent * 2, u' ');
        if (folder.ID != RootFolderID)
            out() << indent << u"["_s << folder.Name << u"]"_s << Qt::endl;
        return listWizards(folder.ID, indent + u"  "_s, error);
    };
    if (!walkFolderTree(RootFolderID, FolderOrder::ParentsFirst, listFolder, errorText))
        return false;
    Recordset blocks;
    DbError error;
    if (!dbConnection()->openRecordset(
            u"Select code_name, code_prompt from CodeBlock order by code_name"_s, blocks, error)) {
        errorText = error.description;
        return false;
    }
    out() << u"Code blocks:"_s << Qt::endl;
    for (; !blocks.eof(); blocks.moveNext()) {
        const QString prompt = DBFieldText(blocks.field(1));
        out() << u"  "_s << DBFieldText(blocks.field(0))
              << (prompt.isEmpty() ? QString() : u" (asks: "_s + prompt + u")"_s) << Qt::endl;
    }
    return true;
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
    const QString path = QFileInfo(dbDatabaseName()).absoluteFilePath();
    out() << catalogRootName() << u"  ("_s << path << u")"_s << Qt::endl;
    const bool listed = listContent(error);
    QString ignored;
    DBLogout(ignored);
    return listed ? 0 : fail(u"%1: %2"_s.arg(path, error));
}

// A command and its arguments; an argument in brackets may be left out.
struct Command
{
    QString name;
    QString description;
    QList<std::pair<QString, QString>> arguments; // syntax and help
    QList<QCommandLineOption> options = {};
};

const QList<Command> &commands()
{
    static const QList<Command> table = {
        {u"build"_s,
         u"Builds a new catalog from its readable text (catalog/README.md describes it)."_s,
         {{u"SOURCE-FOLDER"_s, u"The folder that holds wizards/ and codeblocks/."_s},
          {u"CATALOG-FILE"_s,
           u"The catalog to write; one that is there is kept unless --force is given."_s}},
         {{u"force"_s, u"Replaces the catalog if there is one already."_s}}},
        {u"use"_s,
         u"Makes a catalog the one the programs open (General/DatabaseName) and lists its "
         "favourites for the add-ins."_s,
         {{u"CATALOG-FILE"_s, u"The catalog."_s}}},
        {u"list"_s,
         u"Lists the folders, wizards and code blocks of a catalog."_s,
         {{u"[CATALOG-FILE]"_s, u"The catalog; the one of the settings unless given."_s}}},
        {u"export"_s,
         u"Writes a folder with all it holds, or the wizards named, to a transfer file."_s,
         {{u"FOLDER-PATH"_s,
           u"The folder from the root, names separated by \\; with --wizards, one catalog "
           "path per wizard instead."_s}},
         exportOptions()},
        {u"import"_s,
         u"Reads a transfer file into a folder of the catalog."_s,
         {{u"FILE.kvw"_s, u"The transfer file."_s},
          {u"FOLDER-PATH"_s, u"The folder that receives the wizards."_s}},
         importOptions()},
    };
    return table;
}

QString syntax(const Command &command)
{
    QStringList words{command.name};
    for (const QCommandLineOption &option : command.options) {
        const QString name = option.names().constFirst();
        const QString value = option.valueName().isEmpty() ? QString() : u' ' + option.valueName();
        words.append(u"[%1%2%3]"_s.arg(name.size() == 1 ? u"-"_s : u"--"_s, name, value));
    }
    for (const auto &argument : command.arguments)
        words.append(argument.first);
    return words.join(u' ');
}

QString description()
{
    QString text = u"Builds a catalog from text, makes a catalog the current one, lists one, and "
                   "exports and imports transfer files.\n\nCommands:\n"_s;
    for (const Command &command : commands())
        text += u"  %1\n      %2\n"_s.arg(syntax(command), command.description);
    return text + u"\n'kvrncat COMMAND --help' describes a command's arguments."_s;
}

// The command's own help and arguments in place of the list of commands.
void describe(ToolCommandLine &cli, const Command &command)
{
    cli.setApplicationDescription(command.description);
    cli.clearPositionalArguments();
    cli.addPositionalArgument(command.name, u"The command."_s, command.name);
    for (const auto &[syntax, help] : command.arguments)
        cli.addPositionalArgument(QString(syntax).remove(u'[').remove(u']'), help, syntax);
    cli.addOptions(command.options);
}

// Fails when `args` (the command's arguments) are fewer or more than it takes.
std::optional<QString> checkArguments(const Command &command, const QStringList &args)
{
    QStringList missing;
    for (qsizetype i = args.size(); i < command.arguments.size(); ++i) {
        if (!command.arguments.at(i).first.startsWith(u'['))
            missing.append(command.arguments.at(i).first);
    }
    if (!missing.isEmpty())
        return u"%1: missing %2"_s.arg(command.name, missing.join(u' '));
    if (args.size() > command.arguments.size())
        return u"%1: unexpected argument %2"_s.arg(command.name, args.at(command.arguments.size()));
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ToolCommandLine cli(description());
    cli.addPositionalArgument(u"COMMAND"_s, u"build, use, list, export or import."_s,
                              u"COMMAND [ARGUMENTS]"_s);
    cli.parse(QCoreApplication::arguments()); // a first look for the command, errors aside
    const QString name = cli.positionalArguments().value(0);
    const auto command = std::find_if(commands().cbegin(), commands().cend(),
                                      [&](const Command &c) { return c.name == name; });
    if (command != commands().cend())
        describe(cli, *command);
    if (const std::optional<int> status = cli.parseArguments())
        return *status;
    if (name.isEmpty())
        return ToolCommandLine::usageError(
            u"no command: give build, use, list, export or import"_s);
    if (command == commands().cend())
        return ToolCommandLine::usageError(u"unknown command '%1'"_s.arg(name));
    const QStringList args = cli.positionalArguments().mid(1);
    if (name == u"export"_s) // any number of wizard paths
        return runExportCommand(cli, QCoreApplication::arguments(), args);
    if (const std::optional<QString> problem = checkArguments(*command, args))
        return ToolCommandLine::usageError(*problem);
    if (name == u"build"_s)
        return build(args.at(0), args.at(1), cli.isSet(u"force"_s));
    if (name == u"use"_s)
        return use(args.at(0));
    if (name == u"import"_s)
        return runImportCommand(cli, args);
    return list(args.value(0));
}

// The layering of the libraries and programs: every #include of every source and header in
// their folders is checked against the level table below, which says which project folders
// and which Qt modules each of them may include from. CONTRIBUTING.md mirrors the table.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------------------------------------
// The level table, taken from the target_link_libraries of the CMake files (the links are
// PUBLIC, so a library may include what its dependencies may include).
//
// unit:     a folder of the source tree (with its subfolders that are not units of their own),
//           or one file in it, relative to the top of the tree
// targets:  what CMake builds from it
// folders:  the units it may include project headers from, beside its own
// qt:       the Qt modules whose headers it may include
// external: other headers it may include, beside the C++ standard library
// ---------------------------------------------------------------------------------------------
using Names = std::vector<const char *>;

struct Level
{
    const char *unit;
    const char *targets;
    Names folders;
    Names qt;
    Names external;
};

// clang-format off
const std::vector<Level> levelTable = {
    // Level 0: logic without a window. sqlite3.h is for core alone, whose database layer wraps
    // SQLite for the others (the PUBLIC link would let them include it too).
    {"core",               "core",
     {},
     {"QtCore"},
     {"sqlite3.h"}},
    // Level 1: on the core alone.
    {"core/ui",            "coreui",
     {"core"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    {"engine",             "engine",
     {"core"},
     {"QtCore"},
     {}},
    {"automation",         "automation",
     {"core"},
     {"QtCore", "QtDBus"},
     {}},
    {"library",            "library",
     {"core"},
     {"QtCore"},
     {}},
    {"setup",              "setup",
     {"core"},
     {"QtCore"},
     {}},
    // Level 2: the engine's windows; the editor's logic; the start of every server program; the
    // library's windows; the setup window.
    {"engine/ui",          "engineui",
     {"core", "core/ui", "engine"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    {"editor",             "editor",
     {"core", "engine"},
     {"QtCore"},
     {}},
    {"automation/program", "serverprogram",
     {"core", "core/ui", "automation"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    {"library/ui",         "libraryui",
     {"core", "core/ui", "library"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    {"setup/ui",           "setupui",
     {"core", "core/ui", "setup"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    // Level 3: the editor's windows; programs.
    {"editor/ui",          "editorui",
     {"core", "core/ui", "engine", "editor"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    {"engine/server",      "engineserver",
     {"core", "core/ui", "engine", "engine/ui", "automation", "automation/program"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    {"engine/kvrneng",     "kvrneng",
     {"core", "core/ui", "engine", "engine/ui", "automation", "automation/program",
      "engine/server"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    {"library/server",     "libraryserver",
     {"core", "core/ui", "library", "library/ui", "automation", "automation/program"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    {"library/kvrnlib",    "kvrnlib",
     {"core", "core/ui", "library", "library/ui", "automation", "automation/program",
      "library/server"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    // unistd.h: the user's own id, which the single-instance socket's folder must belong to.
    {"about",              "about",
     {"core", "core/ui"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {"unistd.h"}},
    {"about/main.cpp",     "kvrnabt",
     {"core", "core/ui", "about"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtNetwork"},
     {}},
    {"setup/kvrnreg",      "kvrnreg",
     {"core", "core/ui", "setup", "setup/ui"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    {"tools",              "toolcommandline",
     {"core"},
     {"QtCore"},
     {}},
    {"tools/kvrncat",      "catalogsource, kvrncat",
     {"core", "library", "tools"},
     {"QtCore"},
     {}},
    {"tools/kvrnrun",      "kvrnrun",
     {"core", "engine", "tools"},
     {"QtCore"},
     {}},
    // kvrnshots connects the add-in to the environment's object model over the bus.
    {"tools/kvrnshots",    "kvrnshots",
     {"core", "core/ui", "engine", "engine/ui", "editor", "editor/ui", "library", "library/ui",
      "about", "setup", "setup/ui", "tools", "devenv", "devenv/ui", "automation", "devenv/server",
      "addin"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    // Level 4: the editor server, on the editor's windows and the start of every server
    // program.
    {"editor/server",      "editorserver",
     {"core", "core/ui", "engine", "editor", "editor/ui", "automation", "automation/program"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    // Level 5: its program.
    {"editor/kvrnedt",     "kvrnedt",
     {"core", "core/ui", "engine", "editor", "editor/ui", "automation", "automation/program",
      "editor/server"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    // The development environment: its project and Add-Ins menu without a window, its window,
    // its object model on the bus, and its program.
    {"devenv",             "devenvcore",
     {"core"},
     {"QtCore"},
     {}},
    {"devenv/ui",          "devenvui",
     {"core", "core/ui", "devenv"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"},
     {}},
    {"devenv/server",      "devenvserver",
     {"core", "devenv", "automation"},
     {"QtCore", "QtDBus"},
     {}},
    // unistd.h: the pipe that carries a request to end from its signal handler to the event loop.
    {"devenv/devenv",      "devenv",
     {"core", "core/ui", "devenv", "devenv/ui", "automation", "automation/program",
      "devenv/server"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {"unistd.h"}},
    // The add-ins: their menus and commands over the environment's object model (no window),
    // the start of their programs, and the 32-bit and 16-bit programs.
    {"addin",              "addin",
     {"core", "automation"},
     {"QtCore", "QtDBus"},
     {}},
    {"addin/server",       "addinserver",
     {"core", "core/ui", "automation", "automation/program", "addin"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    {"addin/kvrnadd",      "kvrnadd",
     {"core", "core/ui", "automation", "automation/program", "addin", "addin/server"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
    {"addin/kvrnad16",     "kvrnad16",
     {"core", "core/ui", "automation", "automation/program", "addin", "addin/server"},
     {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus"},
     {}},
};
// clang-format on

// Folders of the tree that hold no library or program and are not checked.
const Names uncheckedFolders = {"tests", "bench"};

// Where quoted includes are looked up after the including file's own folder: the top of the
// tree (kvrn_add_library's target_include_directories).
const Names includeRoots = {"."};

// The headers of the C++ standard library (with the C library's <cxxx> forms).
const char *const standardHeaders
    = "algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv "
      "chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable "
      "coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar "
      "cwchar cwctype deque exception execution filesystem format forward_list fstream "
      "functional future initializer_list iomanip ios iosfwd iostream istream iterator latch "
      "limits list locale map memory memory_resource mutex new numbers numeric optional ostream "
      "queue random ranges ratio regex scoped_allocator semaphore set shared_mutex "
      "source_location span sstream stack stdexcept stop_token streambuf string string_view "
      "syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map "
      "unordered_set utility valarray variant vector version";

// ---------------------------------------------------------------------------------------------

QString str(const char *text)
{
    return QString::fromLatin1(text);
}

bool contains(const Names &names, const QString &name)
{
    for (const char *n : names) {
        if (name == QLatin1StringView(n))
            return true;
    }
    return false;
}

bool isStandardHeader(const QString &name)
{
    static const QStringList headers
        = QString::fromLatin1(standardHeaders).split(u' ', Qt::SkipEmptyParts);
    return headers.contains(name);
}

QString joined(const Names &names)
{
    QStringList list;
    for (const char *n : names)
        list << str(n);
    return list.join(u", "_s);
}

// The unit a file of the tree (relative path) belongs to: the most specific one.
const Level *unitOf(const QString &relativePath)
{
    const Level *best = nullptr;
    qsizetype bestLength = -1;
    for (const Level &level : levelTable) {
        const QString unit = str(level.unit);
        if ((relativePath == unit || relativePath.startsWith(unit + u'/'))
            && unit.size() > bestLength) {
            best = &level;
            bestLength = unit.size();
        }
    }
    return best;
}

bool isUnchecked(const QString &relativePath)
{
    for (const char *folder : uncheckedFolders) {
        if (relativePath.startsWith(str(folder) + u'/'))
            return true;
    }
    return false;
}

// The Qt module a header belongs to, looked up under Qt's include folder; empty when it is
// not a Qt header.
class QtHeaders
{
public:
    explicit QtHeaders(const QString &includeDir)
        : m_dir(includeDir)
    {
        const QStringList found = QDir(includeDir).entryList({u"Qt*"_s}, QDir::Dirs, QDir::Name);
        // QtCore first, so that a header found in several modules counts as QtCore's.
        if (found.contains(u"QtCore"_s))
            m_modules << u"QtCore"_s;
        for (const QString &module : found) {
            if (module != u"QtCore"_s)
                m_modules << module;
        }
    }

    bool isValid() const { return m_modules.contains(u"QtCore"_s); }

    QString moduleOf(const QString &header) const
    {
        const qsizetype slash = header.indexOf(u'/');
        if (slash > 0) {
            const QString module = header.left(slash);
            return m_modules.contains(module) ? module : QString();
        }
        if (m_modules.contains(header)) // <QtCore>, <QtWidgets>: a whole module
            return header;
        for (const QString &module : m_modules) {
            if (QFileInfo::exists(m_dir + u'/' + module + u'/' + header))
                return module;
        }
        return {};
    }

private:
    QString m_dir;
    QStringList m_modules;
};

// "core only", "engine/ui, core, core/ui, engine": the units a unit may include from.
QString allowedFolders(const Level &level)
{
    if (level.folders.empty())
        return str(level.unit) + u" only"_s;
    return str(level.unit) + u", "_s + joined(level.folders);
}

// The sources and headers of the tree (relative paths, sorted), without the build folders (a
// CMakeCache.txt at their top) and hidden folders.
QStringList sourceFiles(const QString &root)
{
    const QDir top(root);
    QStringList files;
    const QStringList nameFilters = {u"*.h"_s, u"*.cpp"_s};
    for (const QString &file : top.entryList(nameFilters, QDir::Files))
        files << file;
    for (const QString &folder : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(top.filePath(folder + u"/CMakeCache.txt"_s)))
            continue;
        QDirIterator it(top.filePath(folder), nameFilters, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << top.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// Every broken rule among the includes of the libraries and programs under root, one message
// each ("file:line: ..."); only the files of the unit named by onlyUnit when it is given.
QStringList brokenRules(const QString &root, const QtHeaders &qt, const QString &onlyUnit = {})
{
    static const QRegularExpression includeLine(uR"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"_s);
    const QDir top(root);
    QStringList messages;
    for (const QString &file : sourceFiles(root)) {
        const Level *level = unitOf(file);
        if (!level || (!onlyUnit.isEmpty() && onlyUnit != str(level->unit)))
            continue;
        const QString unit = str(level->unit);
        const QString who = unit + u" ("_s + str(level->targets) + u')';
        QFile source(top.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
            messages << file + u": cannot be read"_s;
            continue;
        }
        int lineNumber = 0;
        while (!source.atEnd()) {
            const QString line = QString::fromUtf8(source.readLine()).trimmed();
            ++lineNumber;
            const QRegularExpressionMatch match = includeLine.match(line);
            if (!match.hasMatch())
                continue;
            const bool quoted = match.captured(1) == u"\""_s;
            const QString name = match.captured(2);
            const QString where = file + u':' + QString::number(lineNumber) + u": "_s + line;

            // A project header: the including file's folder first (quoted only), then the
            // include roots.
            QString target;
            if (quoted) {
                const QString sibling = QFileInfo(file).path() + u'/' + name;
                if (QFileInfo(top.filePath(sibling)).isFile())
                    target = QDir::cleanPath(sibling);
            }
            for (const char *includeRoot : includeRoots) {
                if (!target.isEmpty())
                    break;
                const QString candidate = QDir::cleanPath(str(includeRoot) + u'/' + name);
                if (QFileInfo(top.filePath(candidate)).isFile())
                    target = candidate;
            }
            if (!target.isEmpty()) {
                const Level *from = unitOf(target);
                if (!from) {
                    messages << where + u"\n    names "_s + target
                                    + u", which is in no library's folder; breaks the rule: "_s
                                    + who + u" may include project headers from "_s
                                    + allowedFolders(*level);
                } else if (from != level && !contains(level->folders, str(from->unit))) {
                    messages << where + u"\n    names "_s + target + u" in "_s + str(from->unit)
                                    + u"; breaks the rule: "_s + who
                                    + u" may include project headers from "_s
                                    + allowedFolders(*level) + u", not from "_s + str(from->unit);
                }
                continue;
            }
            if (quoted
                && (name.endsWith(u".moc"_s) || name.startsWith(u"moc_"_s)
                    || name.startsWith(u"ui_"_s)))
                continue; // generated by the build

            const QString module = qt.moduleOf(name);
            if (!module.isEmpty()) {
                if (!contains(level->qt, module))
                    messages << where + u"\n    is a "_s + module + u" header; breaks the rule: "_s
                                    + who + u" may include Qt headers of "_s + joined(level->qt)
                                    + u" only, not of "_s + module;
                continue;
            }
            if (isStandardHeader(name) || contains(level->external, name))
                continue;
            messages << where
                            + (quoted ? u"\n    names no file of the tree, "_s
                                      : u"\n    is neither a Qt nor a standard header, "_s)
                            + u"nor one of the other headers "_s + who + u" may include ("_s
                            + (level->external.empty() ? u"none"_s : joined(level->external))
                            + u')';
        }
    }
    return messages;
}

QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(KVRN_SOURCE_DIR));
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_Layering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void includesKeepTheLayers_data();
    void includesKeepTheLayers();
    void everySourceHasALevel();
    void tableFollowsTheLinks();
    void brokenRulesAreReported();

private:
    QString m_qtDir;
};

void tst_Layering::initTestCase()
{
    m_qtDir = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    QVERIFY2(QtHeaders(m_qtDir).isValid(),
             qPrintable(u"No Qt headers under "_s + m_qtDir + u" (QtCore missing)"_s));
    QVERIFY2(QFileInfo::exists(sourceRoot() + u"/core/CMakeLists.txt"_s),
             qPrintable(u"Not the source tree: "_s + sourceRoot()));
}

void tst_Layering::includesKeepTheLayers_data()
{
    QTest::addColumn<QString>("unit");
    for (const Level &level : levelTable)
        QTest::newRow(level.unit) << str(level.unit);
}

// Every include of every file of the unit is one the table allows.
void tst_Layering::includesKeepTheLayers()
{
    QFETCH(QString, unit);
    const QStringList broken = brokenRules(sourceRoot(), QtHeaders(m_qtDir), unit);
    QVERIFY2(broken.isEmpty(), qPrintable(u"\n"_s + broken.join(u'\n')));
}

// Each source and header of the tree (outside the tests and benchmarks) belongs to a unit of
// the table, and each unit of the table is there.
void tst_Layering::everySourceHasALevel()
{
    const QDir top(sourceRoot());
    QStringList orphans;
    for (const QString &file : sourceFiles(sourceRoot())) {
        if (!isUnchecked(file) && !unitOf(file))
            orphans << file;
    }
    QVERIFY2(orphans.isEmpty(),
             qPrintable(u"Files in no unit of the level table: "_s + orphans.join(u", "_s)));
    for (const Level &level : levelTable)
        QVERIFY2(
            QFileInfo::exists(top.filePath(str(level.unit))),
            qPrintable(u"The level table names a unit that is not there: "_s + str(level.unit)));
}

// A unit may include what the units it includes may include (the links are PUBLIC), and
// names only units of the table.
void tst_Layering::tableFollowsTheLinks()
{
    QHash<QString, const Level *> byUnit;
    for (const Level &level : levelTable)
        byUnit.insert(str(level.unit), &level);
    for (const Level &level : levelTable) {
        for (const char *folder : level.folders) {
            const Level *below = byUnit.value(str(folder));
            QVERIFY2(below, qPrintable(str(level.unit) + u" names no unit: "_s + str(folder)));
            for (const char *f : below->folders)
                QVERIFY2(contains(level.folders, str(f)),
                         qPrintable(str(level.unit) + u" may include "_s + str(folder)
                                    + u" but not "_s + str(f) + u" below it"_s));
            for (const char *m : below->qt)
                QVERIFY2(contains(level.qt, str(m)),
                         qPrintable(str(level.unit) + u" may include "_s + str(folder)
                                    + u" but not "_s + str(m) + u" below it"_s));
        }
    }
}

// The check itself, on a small tree of its own: each kind of broken rule is reported with the
// file, the line, the include and the rule.
void tst_Layering::brokenRulesAreReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    writeFile(root + u"/core/settings.h"_s, "#include <QString>\n#include \"crlf.h\"\n");
    writeFile(root + u"/core/crlf.h"_s,
              "#include <vector>\n\n#include \"engine/ui/frmresults.h\"\n");
    writeFile(root + u"/engine/ui/frmresults.h"_s, "#include <QWidget>\n");
    writeFile(root + u"/engine/wizardclass.cpp"_s, "#include \"core/settings.h\"\n"
                                                   "#include <QWidget>\n"
                                                   "#include <QtDBus/QDBusConnection>\n"
                                                   "#include \"ui/frmresults.h\"\n"
                                                   "#include <sqlite3.h>\n"
                                                   "#include \"wizardclass.moc\"\n");
    writeFile(root + u"/tests/helper.h"_s, "");
    writeFile(root + u"/core/bad.cpp"_s, "#include \"../tests/helper.h\"\n#include \"gone.h\"\n");

    // Each message, or its start, in the order of the files and their lines.
    const QStringList expected = {
        u"core/bad.cpp:1: #include \"../tests/helper.h\"\n"
        "    names tests/helper.h, which is in no library's folder"_s,
        u"core/bad.cpp:2: #include \"gone.h\"\n    names no file of the tree"_s,
        u"core/crlf.h:3: #include \"engine/ui/frmresults.h\"\n"
        "    names engine/ui/frmresults.h in engine/ui; breaks the rule: core (core) may include "
        "project headers from core only, not from engine/ui"_s,
        u"engine/wizardclass.cpp:2: #include <QWidget>\n"
        "    is a QtWidgets header; breaks the rule: engine (engine) may include Qt headers of "
        "QtCore only, not of QtWidgets"_s,
        u"engine/wizardclass.cpp:3: #include <QtDBus/QDBusConnection>\n"
        "    is a QtDBus header"_s,
        u"engine/wizardclass.cpp:4: #include \"ui/frmresults.h\"\n"
        "    names engine/ui/frmresults.h in engine/ui"_s,
        u"engine/wizardclass.cpp:5: #include <sqlite3.h>\n"
        "    is neither a Qt nor a standard header"_s,
    };
    const QStringList broken = brokenRules(root, QtHeaders(m_qtDir));
    const QString all = broken.join(u'\n');
    QCOMPARE(broken.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(broken.at(i).startsWith(expected.at(i)), qPrintable(all));
}

QTEST_GUILESS_MAIN(tst_Layering)
#include "tst_layering.moc"

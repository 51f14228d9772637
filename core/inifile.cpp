/*
 * Treats an INI file as a list of lines, so that what is not changed is carried over. Readers take
 * the file as it stands, without the lock: readLines splits it, findSection gives the bounds of a
 * section, and entryOf and decodeValue turn its lines into keys and values. Writers hand a change
 * function to modify, which holds the lock from the reading of the file to its replacement and
 * writes only when that function returns true. Values pass through encodeValue on the way out and
 * decodeValue on the way in, so the two must stay exact opposites.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Bounds how long a writer blocks its thread while another one holds the lock; after that the
// write fails with a message.
constexpr int LockTimeoutMs = 20000;

// The file as lines, each without its line break; `eol` is the break the file uses.
struct IniLines
{
    QStringList lines;
    QString eol = u"\n"_s;
};

// A missing file reads as no lines; `ok` is false only for a file that is there but can
// not be read.
IniLines readLines(const QString &path, bool *ok = nullptr)
{
    IniLines result;
    QFile file(path);
    if (ok)
        *ok = true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = !file.exists();
        return result;
    }
    QString text = QString::fromUtf8(file.readAll());
    // A mark left in place would keep a header on the first line from being recognised. It is not
    // remembered, so a rewritten file starts without one.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // One CR LF anywhere decides for the whole file: when it is written back, all its lines get
    // that break.
    if (text.contains(u"\r\n"_s))
        result.eol = u"\r\n"_s;
    result.lines = text.split(u'\n');
    // An empty file splits into a single empty string, which goes here too, so it has no lines.
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast(); // the break after the last line
    // writeLines adds the full break again, so a carriage return left here would be doubled.
    for (QString &line : result.lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return result;
}

// The section name of a "[Name]" line.
std::optional<QString> sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return std::nullopt;
    // Blanks inside the brackets do not count: "[ Wizard ]" is section "Wizard". "[]" is a section
    // with an empty name and still ends the one before it.
    return t.mid(1, t.size() - 2).trimmed();
}

// The key and the stored value of a "name=value" line.
std::optional<QPair<QString, QString>> entryOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    // Rejects a line without an equals sign and one that has no key before it.
    if (eq <= 0)
        return std::nullopt;
    // The first equals sign divides the line, so "a=b=c" is key "a" with value "b=c". Blanks
    // around the value are lost here, which is why encodeValue puts quotes around a value that
    // begins or ends with one.
    return qMakePair(t.left(eq).trimmed(), t.mid(eq + 1).trimmed());
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [begin, end) of a section's body; begin is -1 when the section is missing.
struct SectionSpan
{
    // Index of the "[Name]" line itself; the body starts one line below.
    qsizetype header = -1;
    // One past the last line of the body.
    qsizetype end = -1;
};

// The first section of that name counts, and the next header of whatever name ends it, so a second
// section of the same name is not merged in. For the lines "[A]", "x=1", "[B]", section A has
// header 0 and end 2.
SectionSpan findSection(const QStringList &lines, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines.at(i));
        if (!name)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(*name, section))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

// Appends a new section of these lines, a blank line apart from what comes before it.
void appendSection(QStringList &lines, const QString &section, const QStringList &body)
{
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines.append(QString());
    lines.append(u'[' + section + u']');
    lines += body;
}

// QSaveFile writes to a temporary file that takes the place of the old one in commit, so a failure
// on the way leaves the old file as it was.
bool writeLines(const QString &path, const IniLines &ini, QString *errorText)
{
    QSaveFile file(path);
    const auto fail = [&] {
        if (errorText)
            *errorText = u"Unable to write the file '%1': %2"_s.arg(path, file.errorString());
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    QString text;
    // The last line gets a break as well, so readLines can drop the empty piece after it.
    for (const QString &line : ini.lines)
        text += line + ini.eol;
    // The result needs no check here, because commit fails when an earlier write has failed.
    file.write(text.toUtf8());
    if (!file.commit())
        return fail();
    return true;
}

// Runs `change` on the file's lines under the file's lock and writes the result back when
// `change` reports a change.
template<typename Change>
bool modify(const QString &path, QString *errorText, Change change)
{
    // The folder has to exist before the lock is taken, since the lock file is created in it.
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (errorText)
            *errorText = u"Unable to create the folder '%1'."_s.arg(info.absolutePath());
        return false;
    }
    // The lock is a file of its own, because commit puts a new file in the place of the INI file.
    // It is released when the function returns, after the write.
    QLockFile lock(path + u".lock"_s);
    if (!lock.tryLock(LockTimeoutMs)) {
        if (errorText)
            *errorText = u"The file '%1' is locked by another program."_s.arg(path);
        return false;
    }
    bool readable = false;
    // Read only now, under the lock, so that the change applies to what other programs have
    // written up to this moment.
    IniLines ini = readLines(path, &readable);
    // Going on with no lines would replace the unreadable file with one that holds nothing but the
    // change.
    if (!readable) {
        if (errorText)
            *errorText = u"Unable to read the file '%1'."_s.arg(path);
        return false;
    }
    if (!change(ini.lines))
        return true;
    return writeLines(path, ini, errorText);
}

// Tells whether a value survives being stored as it is. A backslash alone needs no quotes, since
// decodeValue resolves escapes only inside quoted text: C:\new is stored unchanged.
bool isPlainValue(const QString &value)
{
    // Also guards front and back below, which need at least one character.
    if (value.isEmpty())
        return true;
    if (value.front().isSpace() || value.back().isSpace() || value.front() == u'"')
        return false;
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

} // namespace

namespace IniFile {

// Gives no value for a missing file, section or key, which callers can tell from a key stored with
// empty text. The first entry of the key counts, the same one that writeValue changes.
static std::optional<QString> storedValue(const QString &path, const QString &section,
                                          const QString &key)
{
    const QStringList lines = readLines(path).lines;
    const SectionSpan span = findSection(lines, section);
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        const auto entry = entryOf(lines.at(i));
        if (entry && sameName(entry->first, key))
            return decodeValue(entry->second);
    }
    return std::nullopt;
}

QString encodeValue(const QString &value)
{
    if (isPlainValue(value))
        return value;
    QString out = u"\""_s;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out += u"\\\""_s;
            break;
        case '\\':
            out += u"\\\\"_s;
            break;
        case '\r':
            out += u"\\r"_s;
            break;
        case '\n':
            out += u"\\n"_s;
            break;
        case '\t':
            out += u"\\t"_s;
            break;
        default:
            // Two hex digits without fail, since decodeValue reads two: code 1 becomes \x01.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += u"\\x%1"_s.arg(int(c.unicode()), 2, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString decodeValue(const QString &stored)
{
    // Text without quotes at both ends is taken literally, backslashes included.
    if (stored.size() < 2 || !stored.startsWith(u'"') || !stored.endsWith(u'"'))
        return stored;
    QString out;
    const QString body = stored.mid(1, stored.size() - 2);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // A backslash at the very end has nothing to escape and stays as text.
        if (c != u'\\' || i + 1 == body.size()) {
            out += c;
            continue;
        }
        const QChar next = body.at(++i);
        switch (next.unicode()) {
        case 'r':
            out += u'\r';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'x': {
            bool ok = false;
            // At this point i is on the x. In \x01z it is 1, the digits are at 2 and 3, and adding
            // 2 lets the loop go on with the z.
            const int code = body.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
            } else {
                // Without a readable number the backslash is dropped and the x stays.
                out += next;
            }
            break;
        }
        default:
            out += next; // \" and \\ .
        }
    }
    return out;
}

QString readValue(const QString &path, const QString &section, const QString &key,
                  const QString &defaultValue)
{
    // The default stands in for a missing key only; a key stored empty reads as empty.
    return storedValue(path, section, key).value_or(defaultValue);
}

QString readValueIntoBuffer(const QString &path, const QString &section, const QString &key,
                            const QString &defaultValue, qsizetype bufferSize)
{
    // A size of 0 would give left a negative count, which returns the whole string, so the count
    // stops at 0. With size 5, "Wizard" becomes "Wiza".
    QString value = readValue(path, section, key, defaultValue).left(qMax(bufferSize - 1, 0));
    if (const qsizetype end = value.indexOf(QChar(0)); end >= 0)
        value.truncate(end);
    return value;
}

QList<QPair<QString, QString>> readSection(const QString &path, const QString &section)
{
    QList<QPair<QString, QString>> entries;
    const QStringList lines = readLines(path).lines;
    const SectionSpan span = findSection(lines, section);
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        // A key that occurs twice is listed twice; choosing between them is left to the caller.
        if (const auto entry = entryOf(lines.at(i)))
            entries.append({entry->first, decodeValue(entry->second)});
    }
    return entries;
}

bool writeValue(const QString &path, const QString &section, const QString &key,
                const QString &value, QString *errorText)
{
    // Most writes store what is there already; they need neither the lock nor a new file.
    if (storedValue(path, section, key) == value)
        return true;
    const QString line = key + u'=' + encodeValue(value);
    return modify(path, errorText, [&](QStringList &lines) {
        const SectionSpan span = findSection(lines, section);
        if (span.header < 0) {
            appendSection(lines, section, {line});
            return true;
        }
        // Starting at the header puts the first entry of an empty section right below it.
        qsizetype lastEntry = span.header;
        for (qsizetype i = span.header + 1; i < span.end; ++i) {
            const auto entry = entryOf(lines.at(i));
            if (!entry)
                continue;
            if (sameName(entry->first, key)) {
                // Another program may have stored the same value since the check made without the
                // lock.
                if (decodeValue(entry->second) == value)
                    return false;
                // Keeps the key as the file spells it, not as the caller does.
                lines[i] = entry->first + u'=' + encodeValue(value);
                return true;
            }
            lastEntry = i;
        }
        // Goes after the last entry, not at the end of the section, so the blank line before the
        // next header stays there.
        lines.insert(lastEntry + 1, line);
        return true;
    });
}

bool deleteSection(const QString &path, const QString &section, QString *errorText)
{
    // Leaving before modify avoids creating a folder and a lock file just to delete nothing.
    if (!QFileInfo::exists(path))
        return true;
    return modify(path, errorText, [&](QStringList &lines) {
        const SectionSpan span = findSection(lines, section);
        if (span.header < 0)
            return false;
        // Comments and blank lines up to the next header go with the section.
        lines.remove(span.header, span.end - span.header);
        return true;
    });
}

bool replaceSection(const QString &path, const QString &section,
                    const QList<QPair<QString, QString>> &entries, QString *errorText)
{
    QStringList body;
    for (const auto &[key, value] : entries)
        body.append(key + u'=' + encodeValue(value));
    return modify(path, errorText, [&](QStringList &lines) {
        const SectionSpan span = findSection(lines, section);
        if (span.header < 0) {
            appendSection(lines, section, body);
            return true;
        }
        // Blank lines at the end of the old body keep the section apart from the next one.
        qsizetype end = span.end;
        // Stops at the first body line, so an empty section leaves nothing to remove. With "[A]",
        // "x=1", "", "[B]" the end moves from 3 to 2.
        while (end > span.header + 1 && lines.at(end - 1).trimmed().isEmpty())
            --end;
        const qsizetype first = span.header + 1;
        // Compares the raw lines, so "x = 1" against "x=1" counts as a change although both read
        // the same.
        if (lines.mid(first, end - first) == body)
            return false;
        lines.remove(first, end - first);
        for (qsizetype i = 0; i < body.size(); ++i)
            lines.insert(first + i, body.at(i));
        return true;
    });
}

} // namespace IniFile

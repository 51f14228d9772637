/*
 * Checks which names checkCatalogName accepts and the message it gives for the others. The data
 * function combines three kinds of name with one list of texts, so the expected messages differ
 * only in the noun and in the wording for an empty name. Nothing here opens a catalog.
 */
#include "core/catalognames.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Lets Qt's meta-type system carry this type, as test data columns need.
Q_DECLARE_METATYPE(CatalogName)

class tst_CatalogNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
};

void tst_CatalogNames::names_data()
{
    QTest::addColumn<CatalogName>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: the name is taken

    // Exactly at the limit. The row labels and the message spell out 64, so they have to change
    // along with the constant.
    const QString longest(MaxCatalogNameLength, u'n');
    // "new folder" and "folder" share a noun but differ in the text for an empty name.
    const struct
    {
        const char *label;
        CatalogName kind;
        const char *noun;
        QString empty;
    } kinds[] = {
        {"new folder", CatalogName::NewFolder, "folder", u"A folder must have a name."_s},
        {"folder", CatalogName::Folder, "folder", u"You must enter a folder name."_s},
        {"wizard", CatalogName::Wizard, "wizard", u"You must enter a wizard name."_s},
    };
    for (const auto &k : kinds) {
        // Starts a row named like "wizard: empty" with the kind already filled in; the caller adds
        // the name and the message.
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s: %s", k.label, what) << k.kind;
        };
        const QString noun = QLatin1StringView(k.noun);
        row("a plain name") << u"About box"_s << QString();
        row("blanks around it") << u"  New  "_s << QString();
        row("64 characters") << longest << QString();
        // Length is measured without the outer blanks, so these 66 characters pass.
        row("64 characters and blanks") << u" "_s + longest + u" "_s << QString();
        row("a path's characters but the separator") << u"C:/x 'y' | \"z\""_s << QString();
        row("empty") << QString() << k.empty;
        row("blanks only") << u"    "_s << k.empty;
        row("a backslash") << u"Forms\\Dialogs"_s
                           << u"You can not have a backslash in a %1 name."_s.arg(noun);
        // The backslash is reported, not an empty name.
        row("a backslash alone") << u" \\ "_s
                                 << u"You can not have a backslash in a %1 name."_s.arg(noun);
        row("65 characters") << longest + u'n'
                             << u"A %1 name is limited to 64 characters."_s.arg(noun);
        for (const auto &[what, text] :
             {std::pair{"a line break", u"two\nlines"_s}, std::pair{"a tab", u"a\tb"_s},
              std::pair{"a carriage return", u"a\rb"_s}}) {
            row(what) << text
                      << u"A %1 name can not hold a line break or another control character."_s.arg(
                             noun);
        }
    }
}

// The names the library's create and rename dialogs take, and what they say to the others.
void tst_CatalogNames::names()
{
    QFETCH(CatalogName, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QString error;
    QCOMPARE(checkCatalogName(kind, name, error), message.isEmpty());
    QCOMPARE(error, message);
}

QTEST_GUILESS_MAIN(tst_CatalogNames)
#include "tst_catalognames.moc"

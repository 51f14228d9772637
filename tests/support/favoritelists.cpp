/*
 * Builds favourites lists and the wizards behind them, writes a list to the store of one edition,
 * and reads INI sections back as plain lines. The same entry list serves both editions; only the
 * place it is written to differs.
 */
#include "favoritelists.h"

#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/wizardrecord.h"

using namespace Qt::StringLiterals;

QList<QPair<QString, QString>> favoriteEntries(const QStringList &names, const QString &folder)
{
    QList<QPair<QString, QString>> entries{{u"Count"_s, QString::number(names.size())}};
    // The keys count from 1 while the list counts from 0: two names give Count=2, Folder1,
    // Wizard1, Folder2, Wizard2. An empty list leaves just Count=0.
    for (int i = 1; i <= names.size(); ++i) {
        entries.append({u"Folder"_s + QString::number(i), folder});
        entries.append({u"Wizard"_s + QString::number(i), names.at(i - 1)});
    }
    return entries;
}

bool publishFavorites(int bits, const QList<QPair<QString, QString>> &entries)
{
    if (bits == 16)
        return IniFile::replaceSection(iniFilePath(iniFileName()), u"AddIn16"_s, entries);
    return saveSettingSection(appKey(), u"AddIn32"_s, entries);
}

QStringList sectionLines(const QString &path, const QString &name)
{
    QStringList lines;
    for (const auto &[key, value] : IniFile::readSection(path, name))
        lines.append(key + u'=' + value);
    return lines;
}

WizardRecord favoriteWizard(qint32 folder, const QString &name, bool fav16, bool fav32)
{
    WizardRecord w;
    w.TreeID = folder;
    w.Name = name;
    w.Text = u"Text of "_s + name;
    w.LeftDelimiter = u"<"_s;
    w.RightDelimiter = u">"_s;
    w.AddIn16 = fav16 ? 1 : 0;
    w.AddIn32 = fav32 ? 1 : 0;
    return w;
}

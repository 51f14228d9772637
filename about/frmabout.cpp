/*
 * Builds the About window and supplies the two strings its program needs first: the version line
 * to show and the socket path by which a second start finds the first. The program asks for the
 * path before it makes a window, and an empty path lets the window open without that check. Sizes
 * and positions are given in twips and converted once, in the constructor, so the layout stays
 * fixed.
 */
#include "frmabout.h"

#include "core/ui/appicon.h"
#include "core/ui/textboxes.h"
#include "core/ui/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text, qreal points, QRect twips)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setItalic(true);
    f.setPointSizeF(points);
    l->setFont(f);
    l->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                   twipsToPixels(twips.height()));
    return l;
}

} // namespace

QString aboutVersionLine(const QString &commandLine, const QString &ownVersion)
{
    const QString trimmed = commandLine.trimmed();
    // The word alone does not count: "Version" has 7 characters and gives the program's own
    // version. "version 2" has 9 and comes back with its case and outer spaces kept, since the
    // trimmed copy serves only this test.
    if (trimmed.size() >= 8 && trimmed.left(7).toUpper() == u"VERSION"_s)
        return commandLine;
    return u"Version "_s + ownVersion;
}

QString aboutInstanceName()
{
    const QString socketName = u"QuorvaneTesselo-kvrnabt"_s;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther;
    // The runtime folder serves only when it is the user's own and closed to everyone else.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo runtimeInfo(runtime);
    // An unset variable gives an empty string, which is not an absolute path, so the cache folder
    // is tried next. A folder of mode 0700 passes; one of mode 0750 has group bits set and is
    // passed over.
    if (QDir::isAbsolutePath(runtime) && runtimeInfo.isDir() && !runtimeInfo.isSymLink()
        && runtimeInfo.ownerId() == uint(geteuid()) && !(runtimeInfo.permissions() & others))
        return QDir(runtime).filePath(socketName);

    // No runtime folder: a folder of our own in the user's cache, which only the user may
    // enter, so that no one else can take the name first or answer in the program's place.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return QString();
    const QString folder = QDir(cache).filePath(u"QuorvaneTesselo-runtime"_s);
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder, ownerOnly))
        return QString();
    if ((QFileInfo(folder).permissions() & others) && !QFile::setPermissions(folder, ownerOnly))
        return QString();
    return QDir(folder).filePath(socketName);
}

QString frmAbout::caption()
{
    return u"About Quorvane Tesselo 97"_s;
}

// CustomizeWindowHint drops the default title bar buttons, so just the title and the close button
// are asked for.
frmAbout::frmAbout(const QString &versionLine, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(caption());
    setFixedSize(twipsToPixels(5520), twipsToPixels(3930));

    productImage(this)->setGeometry(twipsRect(240, 600, 480, 480));
    productTitle(this, "Label1")->setGeometry(twipsRect(960, 600, 4320, 495));
    label(this, u"lblVersion"_s, versionLine, 8.25, QRect(960, 1200, 4320, 300));
    // The right edge lies at 3600 + 1800 = 5400 twips, 120 short of the window's 5520, which
    // matches the 120 above it.
    QLabel *bits = label(this, u"lBitSize"_s, u"%1 bit build"_s.arg(QSysInfo::WordSize), 9.75,
                         QRect(3600, 120, 1800, 300));
    bits->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"Command1"_s);
    ok->setDefault(true);
    ok->setGeometry(twipsRect(2160, 3240, 1215, 375));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

/*
 * Gives the program its icon and desktop identity, and builds the picture and heading labels of
 * the small windows. setSuiteWindowIcon sets the application-wide icon, which productImage then
 * reuses; where none is set, productImage falls back to suiteIcon.
 */
#include "appicon.h"

#include "core/appinit.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QStyle>

using namespace Qt::StringLiterals;

QIcon suiteIcon()
{
    // A scalable icon may list no sizes and still draw, so the fallback also needs a null 32 by 32
    // pixmap.
    const QIcon icon(u":/icons/quorvane-tesselo-97.svg"_s);
    // Without the SVG icon engine the picture has no sizes: the style's computer stands in.
    if (icon.availableSizes().isEmpty() && icon.pixmap(32, 32).isNull())
        return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    return icon;
}

void setSuiteWindowIcon()
{
    QApplication::setWindowIcon(suiteIcon());
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCoreApplication::setApplicationName(program);
    const QString entry = desktopEntryName(program);
    if (!entry.isEmpty())
        QGuiApplication::setDesktopFileName(entry);
}

QLabel *productImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setObjectName(u"Image1"_s);
    const QIcon icon
        = QApplication::windowIcon().isNull() ? suiteIcon() : QApplication::windowIcon();
    image->setPixmap(icon.pixmap(32, 32));
    return image;
}

QLabel *productTitle(QWidget *parent, const char *objectName)
{
    auto *title = new QLabel(u"Quorvane Tesselo 97"_s, parent);
    title->setObjectName(QString::fromLatin1(objectName));
    QFont f = title->font();
    f.setItalic(true);
    f.setPointSizeF(13.5);
    // font() and palette() give copies, so a change shows only once it is set back.
    title->setFont(f);
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 160));
    title->setPalette(blue);
    return title;
}

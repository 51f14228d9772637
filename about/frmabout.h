#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The version line of the About window: the caller's "Version ..." command line as received,
// or the program's own version.
QString aboutVersionLine(const QString &commandLine, const QString &ownVersion);

// The socket at which the running About program waits for a second start: in the user's
// runtime folder ($XDG_RUNTIME_DIR), or without one in a folder of the user's cache that only
// the user may enter, made when needed. Empty when there is no such place.
QString aboutInstanceName();

// The product's About window.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(const QString &versionLine, QWidget *parent = nullptr);
    static QString caption(); // "About Quorvane Tesselo 97"
};

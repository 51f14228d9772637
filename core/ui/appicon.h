#pragma once

class QIcon;
class QLabel;
class QWidget;

// The suite's icon, from the resource that the windows' library carries (the scalable picture
// also installed into the icon theme).
QIcon suiteIcon();
// Makes it the icon of every window of the program, and ties the windows to the program's
// desktop entry (see desktopEntryName), so that a dock shows the entry's icon and name: the
// desktop file name (the window's app id on Wayland) and, for the entry's StartupWMClass, the
// application name, which X11 gives as the windows' class: the program's file name, whatever
// name it was started by. Called once after the QApplication is made.
void setSuiteWindowIcon();

// The product heading of the small windows: `Image1`, the icon, and the label "Quorvane
// Tesselo 97" in blue, 13.5 point italic.
QLabel *productImage(QWidget *parent);
QLabel *productTitle(QWidget *parent, const char *objectName);

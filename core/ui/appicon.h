#pragma once

class QIcon;
class QLabel;
class QWidget;

// The suite's icon, from the resource that the windows' library carries (the scalable picture
// also installed into the icon theme).
QIcon suiteIcon();
// Makes it the icon of every window of the program; called once after the QApplication is made.
void setSuiteWindowIcon();

// The product heading of the small windows: `Image1`, the icon, and the label "Quorvane
// Tesselo 97" in blue, 13.5 point italic.
QLabel *productImage(QWidget *parent);
QLabel *productTitle(QWidget *parent, const char *objectName);

#pragma once

class QWidget;

// Help context numbers of windows and controls: F1 opens the help at the context of the
// control that has the focus, or of the nearest of its parents that has one.
void setHelpContext(QWidget *widget, int context);
// The context F1 opens for a widget: its own, else its parents' (0: the contents).
int helpContextFor(const QWidget *widget);
// Lets F1 in a window open the help for the control that has the focus.
void installHelpKey(QWidget *window);

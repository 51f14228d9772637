#pragma once

// Closes every window the program shows, so that each keeps what it keeps as it closes (its
// place); then hides whatever is still shown, having refused to close or been shown by a
// closing window, which cannot be refused. For a program that has been told to end.
void closeEveryWindow();

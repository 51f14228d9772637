#pragma once

class QMenuBar;

// Keyboard access to a window's menu bar, the same whatever the style offers:
// - F10, or Alt pressed and released alone, moves the focus to the menu bar with its first
//   item current; the same keys, or Escape, give the focus back to where it was.
// - On the menu bar Left and Right move along it (Qt's own), Enter, Return, Space or Down
//   chooses the current item and an item's access letter chooses that item. A chosen command
//   runs; a chosen menu opens.
// - A key that would type a character with Alt or Meta held, and that is no shortcut of the
//   window (an item's access key is one), is dropped: it types nothing into a text box.
// The handling lives as long as the menu bar.
void attachMenuBarKeys(QMenuBar *bar);

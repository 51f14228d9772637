#pragma once

// Process-wide typing mode of the text boxes: true inserts, false overwrites.
bool InsertMode();
void setInsertMode(bool insert);

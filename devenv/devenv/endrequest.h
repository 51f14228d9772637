#pragma once

#include <functional>

// Calls `close` in the event loop when the process is asked to end (SIGTERM, SIGINT, SIGHUP),
// so that the program ends as when its window is closed: its add-ins are unloaded first.
void onEndRequest(std::function<void()> close);

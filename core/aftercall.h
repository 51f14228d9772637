#pragma once

#include <QObject>

#include <functional>

// Runs `work` once the event being handled is done and the event loop is back: after the
// automation call that is running has been answered, so that a question `work` asks (a
// message, a file dialog) does not hold the client's call. Nothing runs when `context` has
// gone by then.
void afterCurrentCall(QObject *context, std::function<void()> work);

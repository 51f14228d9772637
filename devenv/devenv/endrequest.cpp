/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of `close` from the event loop by way of a pipe:
 * the handler writes one byte, and a notifier on the reading end takes it and runs the callback.
 */
#include "endrequest.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void requestEnd(int)
{
    // A signal handler may call only async-signal-safe functions, of which write is one.
    const char byte = 1;
    // Nothing more can be done about a full pipe: a request is waiting already.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void onEndRequest(std::function<void()> close)
{
    if (::pipe(g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [close = std::move(close)] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(g_pipe[0], &byte, 1);
        close();
    });
    struct sigaction action = {};
    action.sa_handler = requestEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The handlers go in last, when the pipe and its notifier are ready.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

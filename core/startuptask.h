#pragma once

#include <functional>
#include <memory>

class QThread;

// A piece of a program's start run on a thread of its own while the main thread goes on:
// it starts when made, and going waits for it to end.
class StartupTask
{
public:
    explicit StartupTask(std::function<void()> work);
    ~StartupTask();
    StartupTask(const StartupTask &) = delete;
    StartupTask &operator=(const StartupTask &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

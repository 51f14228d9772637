/*
 * Runs work on its own thread; the destructor waits, since destroying a running QThread aborts the
 * program.
 */
#include "startuptask.h"

#include <QThread>

StartupTask::StartupTask(std::function<void()> work)
    : m_thread(QThread::create(std::move(work)))
{
    m_thread->start();
}

StartupTask::~StartupTask()
{
    m_thread->wait();
}

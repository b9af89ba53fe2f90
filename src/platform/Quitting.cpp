#include "platform/Quitting.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>

#include <atomic>

namespace kestrelon {
namespace {

std::mutex mutex;
constinit std::vector<void (*)()> routines;
std::atomic<bool> isRunning = false;

void quit() {
    isRunning = false;
    std::unique_lock lock(mutex);
    const auto due = std::exchange(routines, {});
    lock.unlock();
    for (const auto routine : due)
        routine();
}

// exit() destroys the calling thread's own variables first. An atexit() handler would come too late, after those of
// Qt's globals that were made since it was registered.
void watchForExit() {
    thread_local const Subscription atThreadExit(quit);
}

void applicationStarted() {
    isRunning = true;
    if (MainQueue::isCurrent())
        watchForExit();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applicationStarted)

void onQuit(void (*routine)()) {
    const std::lock_guard lock(mutex);
    routines.push_back(routine);
    // The latest post routine runs first, so this one is ahead of those that Qt has added so far.
    qAddPostRoutine(quit);
}

bool isQuitting() {
    return !isRunning || !QCoreApplication::instance() || QCoreApplication::closingDown();
}

} // namespace kestrelon

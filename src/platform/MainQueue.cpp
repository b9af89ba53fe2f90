/*
 * Keeps one process-wide task queue and has it run from the application's event loop. Posting and
 * timers only fill the queue; a pump, made when the application starts and moved to its thread,
 * runs the tasks there. The queue is never destroyed, so it outlives both.
 */
#include "platform/MainQueue.h"

#include "platform/QueuePump.h"

#include <QCoreApplication>
#include <QThread>

namespace kestrelon::MainQueue {
namespace {

const std::shared_ptr<TaskQueue>& queue() {
    static auto& instance = *new std::shared_ptr(std::make_shared<TaskQueue>());
    return instance;
}

// Tasks posted before the application exists wait for it. The pump dies with the application.
void attachToApplication() {
    auto* application = QCoreApplication::instance();
    auto* pump = new QueuePump(queue());
    pump->moveToThread(application->thread());
    QObject::connect(application, &QObject::destroyed, [pump] { delete pump; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(attachToApplication)

bool isCurrent() {
    const auto* application = QCoreApplication::instance();
    // Without an application no thread counts as the main one, so runOrPost() queues its task.
    return application && application->thread() == QThread::currentThread();
}

void post(Task task) {
    queue()->post(std::move(task));
}

void runOrPost(Task task) {
    if (isCurrent())
        task();
    else
        post(std::move(task));
}

Subscription after(Seconds delay, Task task) {
    return queue()->after(delay, std::move(task));
}

Subscription every(Seconds interval, Task task) {
    return queue()->every(interval, std::move(task));
}

} // namespace kestrelon::MainQueue

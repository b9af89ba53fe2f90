#include "platform/QueuePump.h"

#include <QCoreApplication>

namespace kestrelon {

QueuePump::QueuePump(std::shared_ptr<TaskQueue> queue) : queue_(std::move(queue)) {
    queue_->setWake([this] { wake(); });
}

QueuePump::~QueuePump() {
    queue_->setWake([] {});
}

void QueuePump::customEvent(QEvent*) {
    isWakePending_ = false;
    runDueTasks();
}

void QueuePump::timerEvent(QTimerEvent*) {
    runDueTasks();
}

void QueuePump::wake() {
    if (!isWakePending_.exchange(true))
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void QueuePump::arm() {
    timer_.stop();
    const auto deadline = queue_->nextDeadline();
    if (!deadline)
        return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    if (wait <= 0ms)
        wake();
    else if (!Clock::isFrozen())
        timer_.start(int(std::min<std::chrono::milliseconds>(wait, 24h).count()), Qt::PreciseTimer, this);
}

void QueuePump::runDueTasks() {
    // A task may open a modal dialog of the host. Arming first keeps the queue running inside that dialog's event loop.
    const Task armFirst = [this] { arm(); };
    // Tasks that keep posting tasks must leave the event loop its turn.
    constexpr int tasksPerTurn = 32;
    for (int count = 0; count < tasksPerTurn && queue_->runNext(armFirst); ++count) {
    }
    arm();
}

} // namespace kestrelon

#pragma once

#include "platform/TaskQueue.h"

#include <QBasicTimer>
#include <QObject>

#include <atomic>

namespace kestrelon {

// Runs a queue from the Qt event loop of the thread that makes the pump.
class QueuePump : public QObject {
public:
    explicit QueuePump(std::shared_ptr<TaskQueue> queue);
    ~QueuePump() override;

private:
    void customEvent(QEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void wake();
    void arm();
    void runDueTasks();

    std::shared_ptr<TaskQueue> queue_;
    QBasicTimer timer_;
    std::atomic<bool> isWakePending_ = false;
};

} // namespace kestrelon

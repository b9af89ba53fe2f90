/*
 * Holds the tools that the benchmarks share: medians, checks that throw, ways to let the event
 * loop settle, and readings from the system. runEvents() settles the main thread alone;
 * runUntilIdle() builds on it and also waits for the task queues.
 */
#include "Measuring.h"

#include "platform/TaskQueue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sched.h>

namespace kestrelon::bench {

double median(std::vector<double> values) {
    // The values must not be empty. For an even count this is the upper of the two middle ones: of
    // four values, the third smallest.
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

double medianOf(int count, const std::function<double()>& measure) {
    std::vector<double> values(count);
    std::ranges::generate(values, measure);
    return median(std::move(values));
}

void require(bool condition, std::string_view expectation) {
    if (!condition)
        throw std::runtime_error("expected " + std::string(expectation));
}

void runEvents() {
    // processEvents() leaves deferred deletions alone, so they are sent here, and the loop goes on
    // in case they cause more events.
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runUntilIdle() {
    do
        runEvents();
    while (!TaskQueue::areAllIdle());
    // A queue may have posted to this thread just before it fell idle.
    runEvents();
}

void runFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void stayOnOneCore() {
    cpu_set_t cores;
    require(sched_getaffinity(0, sizeof cores, &cores) == 0, "a list of cores");
    // Drops cores from 0 upwards until one is left, the highest allowed: from 0, 2 and 3 it keeps
    // 3.
    for (int core = 0; CPU_COUNT(&cores) > 1; ++core)
        CPU_CLR(core, &cores);
    require(sched_setaffinity(0, sizeof cores, &cores) == 0, "to be kept on one core");
}

void showAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    require(QTest::qWaitForWindowActive(&window), "an active window");
    runUntilIdle();
}

double memoryFigure(const QString& process, const QByteArray& name) {
    QFile status("/proc/" + process + "/status");
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    const qsizetype start = text.indexOf(name + ':');
    // The kernel gives the figure in kB: "VmRSS: 2048 kB" becomes 2.
    return start < 0 ? 0 : std::strtod(text.constData() + start + name.size() + 1, nullptr) / 1024;
}

} // namespace kestrelon::bench

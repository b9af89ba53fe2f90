#pragma once

#include <QSize>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace kestrelon::bench {

constexpr QSize phoneSize{390, 800};

// By the real clock, in microseconds.
template <class Work>
double timeOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    std::forward<Work>(work)();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Medians throughout, since another program can hold up any single run.
double median(std::vector<double> values);
double medianOf(int count, const std::function<double()>& measure);

// Throws std::runtime_error unless the condition holds.
void require(bool condition, std::string_view expectation);

// Runs events until the main thread has nothing left to do or to paint.
void runEvents();
// Waits for the SDK's other threads too.
void runUntilIdle();
// Sleeps in the event loop as an app does.
void runFor(std::chrono::milliseconds duration);

// Keeps this thread, and those that it starts from now on, on a core that is the same in every process.
void stayOnOneCore();

void showAndActivate(QWidget& window);

// A figure of /proc/<process>/status such as "VmRSS", in mebibytes; 0 once the process has ended.
double memoryFigure(const QString& process, const QByteArray& name);

} // namespace kestrelon::bench

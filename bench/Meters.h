#pragma once

#include "Measuring.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <vector>

namespace kestrelon::bench {

// The largest gap between two ticks of a 10 ms timer on the main thread, and when each long one ended.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 gap = clock_.restart();
            worst_ = std::max(worst_, gap);
            if (gap >= 50)
                long_.push_back({QDateTime::currentMSecsSinceEpoch(), gap});
        });
        clock_.start();
        timer_.start(10);
    }

    double worstMilliseconds() const { return double(worst_); }

    // The stall that the moment, in milliseconds since the epoch, fell in or just before the end of; 0 for none.
    double stallAround(qint64 moment) const {
        for (const auto& [end, gap] : long_) {
            if (moment >= end - gap && moment <= end + 10)
                return double(gap);
        }
        return 0;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
    std::vector<std::pair<qint64, qint64>> long_;
};

// The peak resident size from now on, in MiB above the present size.
class PeakMeter {
public:
    PeakMeter() {
        QFile clear("/proc/self/clear_refs");
        require(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1, "a resettable peak");
        clear.close();
        base_ = memoryFigure("self", "VmRSS");
    }

    double peakAbove() const { return memoryFigure("self", "VmHWM") - base_; }

private:
    double base_ = 0;
};

} // namespace kestrelon::bench

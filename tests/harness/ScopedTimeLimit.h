#pragma once

#include "platform/BuildSettings.h"

namespace kestrelon::test {

// While it lives, engines that start get this time limit for each piece of their work, so that a test of a script
// that never ends takes a fraction of a second.
class ScopedTimeLimit {
public:
    explicit ScopedTimeLimit(std::chrono::milliseconds limit)
        : earlier_(std::exchange(buildSettings().engineTimeLimit, limit)) {}
    ~ScopedTimeLimit() { buildSettings().engineTimeLimit = earlier_; }
    Q_DISABLE_COPY_MOVE(ScopedTimeLimit)

private:
    const std::chrono::milliseconds earlier_;
};

// The same for the memory that the heap of an engine that starts may take.
class ScopedMemoryLimit {
public:
    explicit ScopedMemoryLimit(std::size_t bytes) : earlier_(std::exchange(buildSettings().engineMemoryLimit, bytes)) {}
    ~ScopedMemoryLimit() { buildSettings().engineMemoryLimit = earlier_; }
    Q_DISABLE_COPY_MOVE(ScopedMemoryLimit)

private:
    const std::size_t earlier_;
};

} // namespace kestrelon::test

/*
 * Keeps the logger shared by the whole process and implements the built-in one. `logger` and
 * `setLogger` reach the shared pointer under a mutex, while the built-in logger's message methods
 * meet in `write`, which weighs the message's level against the current one to choose between the
 * system log, the debug log buffer, both or neither.
 */
#include "support/Logger.h"

#include "platform/SystemLog.h"
#include "support/DebugLogs.h"

#include <array>
#include <mutex>

namespace kestrelon {
namespace {

struct SystemLogStyle {
    const char* label;
    QtMsgType type;
};

SystemLogStyle systemLogStyle(KestrelonLogLevel level) {
    constexpr std::array<SystemLogStyle, 4> styles{
        {{"Error", QtCriticalMsg}, {"Warning", QtWarningMsg}, {"Info", QtInfoMsg}, {"Debug", QtDebugMsg}}};
    // Level 1 is at index 0; a level outside 1 to 4 makes `at` throw.
    return styles.at(int(level) - 1);
}

struct SharedLogger {
    std::mutex mutex;
    const std::shared_ptr<KestrelonLogger> builtIn = std::make_shared<Logger>();
    std::shared_ptr<KestrelonLogger> current = builtIn;
};

SharedLogger& sharedLogger() {
    // Never deleted, so that destructors that run at exit can still log.
    static auto& instance = *new SharedLogger;
    return instance;
}

} // namespace

std::shared_ptr<KestrelonLogger> logger() {
    const std::lock_guard lock(sharedLogger().mutex);
    return sharedLogger().current;
}

void setLogger(std::shared_ptr<KestrelonLogger> replacement) {
    if (!replacement)
        replacement = sharedLogger().builtIn;
    const std::lock_guard lock(sharedLogger().mutex);
    // The old logger now sits in the parameter, which outlives the lock, so its destructor may
    // call `logger` without a deadlock.
    sharedLogger().current.swap(replacement);
}

void Logger::disable() {
    currentLogLevel_ = KestrelonLogLevel::none;
}

void Logger::enable(KestrelonLogLevel logLevel) {
    currentLogLevel_ = logLevel;
}

std::function<void()> Logger::spy(Observer) {
    return [] {};
}

void Logger::error(const QString& message) {
    write(KestrelonLogLevel::error, message);
}

void Logger::warn(const QString& message) {
    write(KestrelonLogLevel::warn, message);
}

void Logger::log(const QString& message) {
    write(KestrelonLogLevel::verbose, message);
}

void Logger::debug(const QString& message) {
    write(KestrelonLogLevel::debug, message);
}

void Logger::write(KestrelonLogLevel level, const QString& message) {
    // Read once, so that the tests below agree even if the level changes meanwhile.
    const KestrelonLogLevel gate = currentLogLevel_;
    if (gate == KestrelonLogLevel::none)
        return;
    // With the gate at error, a warning skips the system log but still goes on to the buffer,
    // while a debug message stops here.
    if (level <= gate) {
        const auto [label, type] = systemLogStyle(level);
        writeSystemLog(type, label + (": " + message));
    } else if (level > KestrelonLogLevel::warn) {
        return;
    }
    if (!isExcludedFromDebugLogs(message))
        DebugLogsBuffer::shared().store.append(level, message);
}

} // namespace kestrelon

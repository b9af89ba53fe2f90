#pragma once

#include <kestrelon/KestrelonLogger.h>

#include <atomic>

namespace kestrelon {

// The built-in logger: writes to the system log and feeds the debug tools' general log. To log, call `logger()`.
class Logger : public KestrelonLogger {
public:
    void disable() override;
    void enable(KestrelonLogLevel logLevel) override;
    std::function<void()> spy(Observer observer) override;

    void error(const QString& message) override;
    void warn(const QString& message) override;
    void log(const QString& message) override;
    void debug(const QString& message) override;

protected:
    virtual void write(KestrelonLogLevel level, const QString& message);

private:
    std::atomic<KestrelonLogLevel> currentLogLevel_ = KestrelonLogLevel::warn;
};

} // namespace kestrelon

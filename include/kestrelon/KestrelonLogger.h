#pragma once

#include <kestrelon/Export.h>

#include <QDebug>
#include <QStringList>

#include <functional>
#include <memory>

namespace kestrelon {

/// A larger value is more talkative.
enum class KestrelonLogLevel { none = 0, error = 1, warn = 2, verbose = 3, debug = 4 };

/// What KestrelonCore's clients log through. Called from any thread.
class KESTRELON_EXPORT CoreLogger {
public:
    virtual ~CoreLogger() = default;

    virtual void error(const QString& message) = 0;
    virtual void warn(const QString& message) = 0;
    /// The verbose level.
    virtual void log(const QString& message) = 0;
    virtual void debug(const QString& message) = 0;
};

/// The SDK's logger. Implement it and call setLogger() to receive the SDK's log lines yourself.
class KESTRELON_EXPORT KestrelonLogger : public CoreLogger {
public:
    using Observer = std::function<void(KestrelonLogLevel, const QString&)>;

    virtual void disable() = 0;
    virtual void enable(KestrelonLogLevel logLevel) = 0;
    /// Returns what ends the observation. The built-in logger never calls the observer.
    virtual std::function<void()> spy(Observer observer) = 0;

    using CoreLogger::debug;
    using CoreLogger::error;
    using CoreLogger::log;
    using CoreLogger::warn;

    /// Calls `makeMessage` at once, whatever the level.
    void debug(const std::function<QString()>& makeMessage) { debug(makeMessage()); }

    /// Several items make one message, joined by spaces.
    template <typename First, typename Second, typename... Rest>
    void error(const First& first, const Second& second, const Rest&... rest) {
        error(join(first, second, rest...));
    }
    template <typename First, typename Second, typename... Rest>
    void warn(const First& first, const Second& second, const Rest&... rest) {
        warn(join(first, second, rest...));
    }
    template <typename First, typename Second, typename... Rest>
    void log(const First& first, const Second& second, const Rest&... rest) {
        log(join(first, second, rest...));
    }
    template <typename First, typename Second, typename... Rest>
    void debug(const First& first, const Second& second, const Rest&... rest) {
        debug(join(first, second, rest...));
    }

private:
    template <typename... Items>
    static QString join(const Items&... items) {
        return QStringList{describe(items)...}.join(u' ');
    }

    template <typename Item>
    static QString describe(const Item& item) {
        QString text;
        QDebug(&text).noquote().nospace() << item;
        return text;
    }
};

/// The logger that every part of the SDK writes to. By default it writes warnings and errors to the logging category
/// "KestrelonEngagement.Logging". Any thread.
KESTRELON_EXPORT std::shared_ptr<KestrelonLogger> logger();

/// Replaces the logger for all later lines; null brings the built-in one back. Any thread.
KESTRELON_EXPORT void setLogger(std::shared_ptr<KestrelonLogger> replacement);

} // namespace kestrelon

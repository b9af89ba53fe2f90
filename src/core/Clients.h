/*
 * Holds the settings for remote configuration and diagnostics, plus a map of diagnostic tags, the
 * one part that a mutex guards.
 */
#pragma once

#include <kestrelon/KestrelonCore.h>
#include <kestrelon/KestrelonLogger.h>

#include <chrono>
#include <mutex>

// KestrelonCore's two service clients. They know their configuration, and talk to no server.
namespace kestrelon {

inline constexpr double DEFAULT_SAMPLE_RATE = 0;
inline constexpr std::chrono::seconds DEFAULT_FLUSH_INTERVAL{300};

// An aggregate, built with designated initializers, which a constructor would rule out and which
// must follow the order of the fields.
class RemoteConfigClient {
public:
    QString apiKey;
    ServerZone serverZone = ServerZone::US;
    std::optional<QString> instanceName;
    std::shared_ptr<CoreLogger> logger;
};

// Any thread.
class DiagnosticsClient final : public CoreDiagnostics {
public:
    struct Configuration {
        QString apiKey;
        ServerZone serverZone = ServerZone::US;
        QString instanceName;
        std::shared_ptr<CoreLogger> logger;
        bool enabled = true;
        double sampleRate = DEFAULT_SAMPLE_RATE;
        bool crashCaptureEnabled = false;
        std::shared_ptr<RemoteConfigClient> remoteConfigClient;
        // The default converts without loss: 300 s become 300,000,000,000 ns.
        std::chrono::nanoseconds flushInterval = DEFAULT_FLUSH_INTERVAL;
    };

    explicit DiagnosticsClient(Configuration configuration) : configuration(std::move(configuration)) {}

    // The host's signal handlers are its own, so no crash is ever captured.
    bool didLastRunCrash() override { return false; }

    // An earlier value of the same tag is replaced.
    void setTag(const QString& name, const QString& value) override {
        const std::lock_guard lock(mutex_);
        tags_.insert(name, value);
    }

    QMap<QString, QString> tags() const {
        // The copy is made under the lock, so the caller can read it while setTag() goes on.
        const std::lock_guard lock(mutex_);
        return tags_;
    }

    // Const, so reading a field needs no lock.
    const Configuration configuration;

private:
    mutable std::mutex mutex_;
    QMap<QString, QString> tags_;
};

} // namespace kestrelon

#pragma once

#include <kestrelon/Export.h>

#include <QJsonObject>
#include <QVariantMap>

#include <memory>
#include <optional>

// What an analytics client and its plug-ins know of each other.
namespace kestrelon {

class AnalyticsClient;
class RemoteConfigClient;

enum class ServerZone { US, EU };

/// What is known about the health of the process. Called from any thread.
class KESTRELON_EXPORT CoreDiagnostics {
public:
    virtual ~CoreDiagnostics() = default;

    /// May take its time: the SDK asks off the main thread.
    virtual bool didLastRunCrash() = 0;
    virtual void setTag(const QString& name, const QString& value) = 0;
};

/// What a client shares with its plug-ins.
struct KestrelonContext {
    QString apiKey;
    std::shared_ptr<CoreDiagnostics> diagnosticsClient;
    std::shared_ptr<RemoteConfigClient> remoteConfigClient;
};

struct AnalyticsIdentity {
    std::optional<QString> userId;
    std::optional<QString> deviceId;
    QVariantMap userProperties;

    bool operator==(const AnalyticsIdentity&) const = default;
};

struct KESTRELON_EXPORT AnalyticsEvent {
    QString eventType;
    std::optional<QVariantMap> eventProperties;
    std::optional<QString> userId;
    std::optional<QString> deviceId;
    /// Milliseconds since 1970.
    std::optional<qint64> timestamp;
    std::optional<qint64> sessionId;

    /// The event as JSON, with keys in snake case. Throws std::runtime_error for a property that JSON cannot carry.
    QJsonObject encodableSnapshot() const;
};

/// An extension of an analytics client, which makes one call at a time, on any thread.
class KESTRELON_EXPORT UniversalPlugin {
public:
    virtual ~UniversalPlugin() = default;

    virtual QString name() const = 0;

    /// The client owns its plug-ins, so keep only a weak pointer to it.
    virtual void setup(const std::shared_ptr<AnalyticsClient>& analyticsClient,
                       const KestrelonContext& kestrelonContext) = 0;
    /// May change the event for the plug-ins that were added later.
    virtual void execute(AnalyticsEvent& event) = 0;

    virtual void onIdentityChanged(const AnalyticsIdentity& /*identity*/) {}
    virtual void onSessionIdChanged(qint64 /*sessionId*/) {}
    virtual void onOptOutChanged(bool /*optOut*/) {}
    virtual void onReset() {}
    virtual void teardown() {}
};

class KESTRELON_EXPORT PluginHost {
public:
    virtual ~PluginHost() = default;

    /// Null when no plug-in has that name.
    virtual std::shared_ptr<UniversalPlugin> plugin(const QString& name) const = 0;
};

} // namespace kestrelon

#pragma once

#include <kestrelon/KestrelonCore.h>

#include <deque>
#include <functional>
#include <mutex>

namespace kestrelon {

/// A small analytics client: it keeps the user's identity and session and hands events to its plug-ins. It stores and
/// uploads nothing; a plug-in of your own can.
///
///     auto analytics = AnalyticsClient::make(apiKey);
///     analytics->add(KestrelonEngagementPluginFactory::make(options));
///     analytics->setUserId("user-1");
///     analytics->track("Checkout", {{"plan", "pro"}});
///
/// Any thread may call it, also from inside a plug-in. Plug-ins hear of one thing at a time, in order, and normally
/// before the call returns. While they are busy a call does not wait: it is delivered after the present one.
class KESTRELON_EXPORT AnalyticsClient final : public PluginHost, public std::enable_shared_from_this<AnalyticsClient> {
public:
    /// Begins with no identity, in a session whose id is the current time.
    static std::shared_ptr<AnalyticsClient> make(const QString& apiKey, ServerZone serverZone = ServerZone::US);
    /// Tears the plug-ins down.
    ~AnalyticsClient() override;

    /// Sets the plug-in up and tells it the session. One with the same name is removed first.
    void add(const std::shared_ptr<UniversalPlugin>& plugin);
    void remove(const QString& name);
    std::shared_ptr<UniversalPlugin> plugin(const QString& name) const override;

    AnalyticsIdentity identity() const;
    void setIdentity(const AnalyticsIdentity& identity);
    void setUserId(const std::optional<QString>& userId);

    qint64 sessionId() const;
    void setSessionId(qint64 sessionId);

    /// While the user has opted out, tracked events are dropped.
    bool optOut() const;
    void setOptOut(bool optOut);

    /// Stamps the event with the time, the identity and the session.
    void track(const QString& eventType, const QVariantMap& eventProperties = {});
    /// Stamps only the fields that are absent.
    void track(AnalyticsEvent event);

    /// Forgets the identity, as when the user signs out.
    void reset();

private:
    using Lock = std::unique_lock<std::mutex>;
    using Plugins = QList<std::pair<QString, std::shared_ptr<UniversalPlugin>>>;

    explicit AnalyticsClient(KestrelonContext context);

    void changeIdentity(Lock& lock, AnalyticsIdentity identity);
    void dropPlugin(const QString& name);
    void tellPlugins(const std::function<void(UniversalPlugin&)>& tell);
    void deliver(Lock& lock);

    const KestrelonContext context_;
    mutable std::mutex mutex_;
    Plugins plugins_;
    AnalyticsIdentity identity_;
    qint64 sessionId_;
    bool optOut_ = false;
    std::deque<std::function<void()>> deliveries_;
    bool isDelivering_ = false;
};

} // namespace kestrelon

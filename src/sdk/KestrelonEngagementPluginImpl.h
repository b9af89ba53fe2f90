#pragma once

#include <kestrelon/KestrelonEngagementInterface.h>

#include <mutex>

namespace kestrelon {

// Runs the SDK inside an analytics client: keeps it booted as the client's user, hands it the client's events, and
// tracks the SDK's own events with the client. The client makes one call at a time, on any thread.
class KestrelonEngagementPluginImpl final : public UniversalPlugin {
public:
    static constexpr char pluginName[] = "com.kestrelon.ios.engagement";

    // Makes an SDK of its own at each set-up.
    KestrelonEngagementPluginImpl(KestrelonInitOptions options, DevelopmentPlatform platform);
    // Drives one that exists already.
    explicit KestrelonEngagementPluginImpl(std::shared_ptr<KestrelonEngagement> engagementInstance);

    // Null before the set-up. Any thread, at any time.
    std::shared_ptr<KestrelonEngagement> engagement() const;

    QString name() const override { return pluginName; }
    void setup(const std::shared_ptr<AnalyticsClient>& analyticsClient,
               const KestrelonContext& kestrelonContext) override;
    void execute(AnalyticsEvent& event) override;
    void onIdentityChanged(const AnalyticsIdentity& identity) override;
    void onSessionIdChanged(qint64 sessionId) override;

private:
    void initializeKestrelonEngagement(const KestrelonContext& context);
    void setEngagement(std::shared_ptr<KestrelonEngagement> engagement);
    void maybeBootOrBootAgain(const AnalyticsIdentity& identity);
    void trackScreenView(const QString& screenName) const;
    void postToEngagement(std::function<void(KestrelonEngagement&)> call) const;

    const KestrelonInitOptions options_;
    const DevelopmentPlatform platform_ = DevelopmentPlatform::ios();
    const std::shared_ptr<KestrelonEngagement> engagementInstance_;

    std::weak_ptr<AnalyticsClient> analytics_;
    bool hasBooted_ = false;
    std::optional<QString> userId_;
    std::optional<QString> deviceId_;
    std::optional<qint64> sessionId_;

    // The client's calls, which never overlap, read the pointer without the mutex.
    mutable std::mutex mutex_;
    std::shared_ptr<KestrelonEngagement> engagement_;
};

} // namespace kestrelon

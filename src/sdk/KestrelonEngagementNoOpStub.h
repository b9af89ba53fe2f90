/*
 * Logs the host's calls at debug level and gives back fixed answers, without running an engine.
 * The plain getters return what the constructor stored or a constant, the queries answer false or
 * empty, and the other operations end with their log line. No state changes after construction, so
 * calls may come in any order. The plug-in made here wraps the stub itself, so an analytics
 * client's calls to it end in the same log.
 */
#pragma once

#include "sdk/CallTrace.h"
#include "sdk/KestrelonEngagementPluginImpl.h"

namespace kestrelon {

// What a host gets when this version must not run: it keeps the host working, and only logs its calls.
class KestrelonEngagementNoOpStub final : public KestrelonEngagement,
                                          public std::enable_shared_from_this<KestrelonEngagementNoOpStub> {
public:
    using KestrelonEngagement::boot;
    using KestrelonEngagement::reset;
    using KestrelonEngagement::show;

    KestrelonEngagementNoOpStub(const QString& apiKey, const KestrelonInitOptions& options,
                                DevelopmentPlatform platform)
        : config_{apiKey, options}, platform_(std::move(platform)) {}

    KestrelonEngagementConfig config() const override { return config_; }
    DevelopmentPlatform platform() const override { return platform_; }
    bool isTestUser() const override { return false; }

    // Needs a stub that a shared_ptr already owns: shared_from_this() throws std::bad_weak_ptr
    // otherwise. The plug-in keeps that pointer and takes this stub at its set-up instead of
    // asking the factory, so the stub lives at least as long as the plug-in.
    std::shared_ptr<UniversalPlugin> getPlugin() override {
        trace("getPlugin()");
        return std::make_shared<KestrelonEngagementPluginImpl>(shared_from_this());
    }
    bool handleUrl(const QUrl& url) override {
        trace("handleUrl(url=%1)", url);
        return false;
    }
    QList<GuideOrSurvey> list() override {
        trace("list()");
        return {};
    }

    void boot(const QString& user_id, const std::optional<QString>& device_id, qint64) override {
        trace("boot(user_id=%1, device_id=%2)", user_id, device_id);
    }
    void boot(const KestrelonBootOptions& options) override { trace("boot(options=%1)", options); }
    void shutdown() override { trace("shutdown()"); }
    void enable() override { trace("enable()"); }
    void disable() override { trace("disable()"); }
    void refresh() override { trace("refresh()"); }
    void setAutoRefreshInterval(qint64 seconds) override { trace("setAutoRefreshInterval(seconds=%1)", seconds); }
    void setThemeMode(ThemeMode themeMode) override { trace("setThemeMode(themeMode=%1)", themeMode); }
    // The router is neither kept nor called; the log shows printedFunction in its place.
    void setRouter(Router) override { trace("setRouter(router=%1)", printedFunction); }
    void unsetRouter() override { trace("unsetRouter()"); }
    void reset(const QString& key, qint64 stepIndex) override { trace("reset(key=%1, stepIndex=%2)", key, stepIndex); }
    void show(const QString& key, qint64 stepIndex) override { trace("show(key=%1, stepIndex=%2)", key, stepIndex); }
    void screen(const QString& screenName) override { trace("screen(screenName=%1)", screenName); }
    void closeAll() override { trace("closeAll()"); }
    void forwardEvent(const QVariantMap& event) override { trace("forwardEvent(eventProperties=%1)", event); }
    // Only the key is logged. The function is dropped and never runs.
    void addCallback(const QString& key, std::function<void()>) override { trace("addCallback(key=%1)", key); }
    void updateLanguage(const QString& locale) override { trace("updateLanguage(locale=%1)", locale); }
    void resetSmartInteractions() override { trace("resetSmartInteractions()"); }
    void _setUserProperties(const QVariantMap& userProperties) override {
        trace("_setUserProperties(userProperties=%1)", userProperties);
    }

private:
    // Arguments go in the order of the placeholders: for show(), the key takes %1 and the step
    // index %2.
    template <class... Arguments>
    static void trace(const QString& pattern, const Arguments&... arguments) {
        logger()->debug(formatted("KestrelonEngagementNoOpStub[error!]." + pattern, arguments...));
    }

    const KestrelonEngagementConfig config_;
    const DevelopmentPlatform platform_;
};

} // namespace kestrelon

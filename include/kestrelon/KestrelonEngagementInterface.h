#pragma once

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/GuideOrSurvey.h>
#include <kestrelon/KestrelonBootOptions.h>
#include <kestrelon/KestrelonCore.h>
#include <kestrelon/KestrelonInitOptions.h>
#include <kestrelon/ThemeMode.h>

#include <QUrl>

namespace kestrelon {

/// All that a host can ask of the SDK apart from booting it, which an analytics client does by itself.
///
/// Every call may be made from any thread, also before boot and after shutdown. The calls of one thread take effect in
/// their order, also those that return at once. Failures are logged, never thrown. A call that returns at once waits
/// only while a thousand others are still on their way to the engine, which ends any of its scripts that runs too long.
/// Releasing the last pointer waits for nothing: what was asked before still reaches the engine, in order, and then the
/// SDK's threads end; its views go with the main thread's next turn.
class KESTRELON_EXPORT KestrelonEngagementPlugin {
public:
    /// Navigates to the screen that a link with the operation "router" names. Called on the main thread.
    using Router = std::function<void(const QString& screen)>;

    virtual ~KestrelonEngagementPlugin() = default;

    virtual KestrelonEngagementConfig config() const = 0;
    virtual DevelopmentPlatform platform() const = 0;

    /// A new plug-in that drives this very instance once it is added to an analytics client.
    virtual std::shared_ptr<UniversalPlugin> getPlugin() = 0;

    /// Pass on every URL that opens the app. True for the SDK's preview, element-selector and share links
    /// ("ksn-…://qv/…"); any other is left to the host.
    virtual bool handleUrl(const QUrl& url) = 0;

    /// Undoes disable(). The user stays booted in between.
    virtual void enable() = 0;
    /// Takes every nudge off the screen and shows no more.
    virtual void disable() = 0;

    /// Fetches the project's guides and surveys again.
    virtual void refresh() = 0;
    /// 0 turns the automatic refresh off.
    virtual void setAutoRefreshInterval(qint64 seconds) = 0;

    virtual void setThemeMode(ThemeMode themeMode) = 0;

    virtual void setRouter(Router router) = 0;
    virtual void unsetRouter() = 0;

    /// Forgets what the user did with a guide or survey, and sets the step at which it begins.
    virtual void reset(const QString& key, qint64 stepIndex) = 0;
    void reset(const QString& key) { reset(key, 0); }

    /// The project's guides and surveys, each with its status and the step that the user is on.
    virtual QList<GuideOrSurvey> list() = 0;

    /// Shows a guide or survey whatever its trigger. Returns at once.
    virtual void show(const QString& key, qint64 stepIndex) = 0;
    void show(const QString& key) { show(key, 0); }

    /// Names the screen that the user is on, for screen targeting. Returns at once.
    virtual void screen(const QString& screenName) = 0;

    /// Closes all nudges without counting a dismissal.
    virtual void closeAll() = 0;

    /// Hands over an analytics event, which may trigger a nudge: `{{"event_type", "Checkout"}, {"event_properties",
    /// QVariantMap{…}}}`. Returns at once.
    virtual void forwardEvent(const QVariantMap& event) = 0;

    /// Runs `function` on the main thread whenever a nudge's callback action names `key`.
    virtual void addCallback(const QString& key, std::function<void()> function) = 0;

    virtual void updateLanguage(const QString& locale) = 0;

    /// Starts the detection of rage clicks and inactivity afresh.
    virtual void resetSmartInteractions() = 0;

    /// Whether the booted user gets the debug tools.
    virtual bool isTestUser() const = 0;

    /// Replaces the booted user's properties without booting again.
    virtual void _setUserProperties(const QVariantMap& userProperties) = 0;
};

/// The SDK, as KestrelonEngagementFactory::make() returns it.
class KESTRELON_EXPORT KestrelonEngagement : public KestrelonEngagementPlugin {
public:
    /// Starts showing nudges to a user, who needs a user id or a device id that is not blank. Waits for the engine,
    /// but not for the network; from inside an integration it returns at once.
    virtual void boot(const KestrelonBootOptions& options) = 0;

    /// These forms always set the auto-refresh interval: to 0, which is off, unless one is given.
    virtual void boot(const QString& user_id, const std::optional<QString>& device_id,
                      qint64 autoRefreshIntervalSeconds) = 0;
    void boot(const QString& user_id, const std::optional<QString>& device_id = {}) { boot(user_id, device_id, 0); }

    /// Signs the user out and takes every nudge off the screen. Returns at once.
    virtual void shutdown() = 0;
};

} // namespace kestrelon

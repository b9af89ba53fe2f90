#include "sdk/KestrelonEngagementImpl.h"

#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "presentation/EngagementWindowManager.h"
#include "sdk/CallTrace.h"
#include "sdk/Snippet.h"
#include "sdk/UserIds.h"

namespace kestrelon {
namespace {

constexpr auto bootSnippet = R"js(window.engagement.boot({
    user: {
        user_id: %1,
        device_id: %2,
        user_properties: %3
    },
    integrations: [
        {
          track: (event) => {
              IntegrationsBridge.track(JSON.stringify(event));
          },
        },
    ]%4
}))js";

// A boot as the same user with the same properties and refresh interval changes nothing but the receivers of the
// engine's events, if any are given.
bool changesOnlyIntegrations(const KestrelonBootOptions& options, const std::optional<KestrelonBootOptions>& last) {
    return last && options.user.user_id == last->user.user_id && options.user.device_id == last->user.device_id &&
           options.user.user_properties == last->user.user_properties &&
           options.autoRefreshIntervalSeconds == last->autoRefreshIntervalSeconds;
}

} // namespace

void KestrelonEngagementImpl::boot(const QString& user_id, const std::optional<QString>& device_id,
                                   qint64 autoRefreshIntervalSeconds) {
    traceCall("boot(user_id=%1, device_id=%2", user_id, device_id);
    boot(KestrelonBootOptions(KestrelonEndUser(user_id, device_id), {}, autoRefreshIntervalSeconds));
}

void KestrelonEngagementImpl::boot(const KestrelonBootOptions& options) {
    traceCall("boot(options=%1)", options);
    // An integration runs on the engine thread, for which the queue would have to wait.
    if (isOnOwnThread())
        enqueue([this, options] { performBoot(options); });
    else if (!queue_.runAndWaitUntil([this, options] { performBoot(options); }, callDeadline(), true))
        warnOfLateEngine(LateCall::bootGoesOn);
}

void KestrelonEngagementImpl::performBoot(const KestrelonBootOptions& options) {
    const KestrelonEndUser& user = options.user;
    if (!usableId(user.user_id) && !usableId(user.device_id))
        return logger()->warn("User ID or Device ID must be set for targeting to work");
    // A host that boots again and again, from many threads, would otherwise have the engine begin a session and ask
    // for the nudges each time.
    if (changesOnlyIntegrations(options, std::exchange(lastBootOptions_, options))) {
        logger()->debug("Booting KestrelonEngagement again as the same user: only the integrations are replaced");
        contextManager_.setIntegrations(options.integrations);
        return watchTapsSoon();
    }

    const QString userId = literalOr(user.user_id, "undefined").text;
    const QString deviceId = literalOr(user.device_id, "undefined").text;
    const auto interval = options.autoRefreshIntervalSeconds ? options.autoRefreshIntervalSeconds
                                                             : setup_.config.options.autoRefreshInterval;
    logger()->debug(formatted(
        "Booting KestrelonEngagement; user_id: %1, device_id: %2, user_properties: %3, autoRefreshIntervalSeconds: %4",
        userId, deviceId, user.user_properties, interval));
    const QString snippet =
        formatted(bootSnippet, userId, deviceId, literalOr(user.user_properties, "{}").text,
                  interval ? ", autoRefreshIntervalSeconds: " + QString::number(*interval) : QString());

    // One turn of the engine, so that no timer or reply of the previous user's runs between the two.
    contextManager_.performSync([&](JSContext&) {
        contextManager_.setIntegrations(options.integrations);
        evaluate(snippet);
    });
    watchTapsSoon();
}

// Each boot tries again to watch the host's taps, once a burst of boots is over.
void KestrelonEngagementImpl::watchTapsSoon() {
    auto later = MainQueue::after(100ms, whileHeld([this] { injectGlobalTapGesture(false); }));
    const std::lock_guard lock(mutex_);
    bootTapWatch_ = std::move(later);
}

void KestrelonEngagementImpl::shutdown() {
    traceCall("shutdown()");
    enqueue([this] {
        evaluate("  window.engagement.shutdown()");
        // The app may end soon after, so what the engine stored does not wait for the next gathered write.
        UserDefaults::shared().flushSoon();
        resetState();
        lastBootOptions_.reset();
    });
}

void KestrelonEngagementImpl::enable() {
    traceCall("enable()");
    enqueue([this] { evaluate("window.engagement.enable()"); });
}

void KestrelonEngagementImpl::disable() {
    traceCall("disable()");
    enqueue([this] {
        evaluate("window.engagement.disable()");
        resetState();
    });
}

std::optional<KestrelonBootOptions> KestrelonEngagementImpl::lastBootOptions() {
    std::optional<KestrelonBootOptions> options;
    queue_.runAndWait([&] { options = lastBootOptions_; });
    return options;
}

// Runs on the queue, ahead of any later boot. What other threads write is cleared right here, and the main thread's
// share is posted before anything that such a boot shows, so a reset never undoes the next user's state.
void KestrelonEngagementImpl::resetState() {
    isTestUser_ = false;
    isShowingDebugOverlayForTestUser_ = false;
    {
        const std::lock_guard lock(mutex_);
        userDeviceProperties_.clear();
    }
    MainQueue::post(whileHeld([this] {
        windowManager().removeAllNudgeViews();
        simulation_.set({});
        autoAdvances_.clear();
        resetSmartInteractions();
    }));
}

} // namespace kestrelon

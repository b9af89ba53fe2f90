/*
 * Makes random calls on one shared SDK, which it also replaces, drops and boots again, even from
 * within the SDK's own callbacks. Each act takes its own reference from current(), so an SDK
 * replaced meanwhile lives until the call returns. The mutex guards the current SDK and the weak
 * pointers that tell whether any SDK is still alive, which includes the current one until finish()
 * drops it. The callbacks hold a bare pointer to this object, so it must outlive every SDK it
 * makes.
 */
#include "stress/RestlessCaller.h"

#include "harness/SdkFixture.h"
#include "sdk/KestrelonEngagementImpl.h"
#include "stress/RestlessServer.h"

namespace kestrelon::test {
namespace {

void openLink(KestrelonEngagement& sdk, Dice& dice) {
    sdk.handleUrl("ksn-app://qv/" +
                  dice.pick<QString>({"preview/" + QString::number(dice.below(21)),
                                      "share-link?qv-key=s" + dice.pick(demoNudgeKeys()),
                                      "element-selector?uuid=1&origin=" + sdk.config().options.serverUrl.value()}));
}

void trackThroughPlugin(KestrelonEngagement& sdk) {
    const auto analytics = AnalyticsClient::make(SdkFixture::apiKey);
    analytics->add(sdk.getPlugin());
    analytics->setUserId("plug-in user");
    analytics->track("App Opened");
}

} // namespace

RestlessCaller::RestlessCaller(KestrelonInitOptions options, std::function<void()> onMainThread)
    : options_(std::move(options)), onMainThread_(std::move(onMainThread)) {}

void RestlessCaller::act(Dice& dice) {
    const Sdk sdk = current();
    if (!sdk || dice.oneIn(150))
        remake(dice);
    else
        call(*sdk, dice);
}

void RestlessCaller::finish() {
    replace(nullptr);
}

bool RestlessCaller::isAnySdkLeft() const {
    const std::lock_guard lock(mutex_);
    return !std::ranges::all_of(facades_, &std::weak_ptr<void>::expired);
}

RestlessCaller::Sdk RestlessCaller::current() const {
    const std::lock_guard lock(mutex_);
    return sdk_;
}

// The earlier one goes after the lock, since that waits for callbacks which want the lock.
void RestlessCaller::replace(Sdk sdk) {
    const std::lock_guard lock(mutex_);
    if (auto* facade = dynamic_cast<KestrelonEngagementImpl*>(sdk.get()))
        facades_.push_back(facade->weak_from_this());
    // The swap leaves the earlier SDK in the parameter, which is destroyed after the lock guard;
    // an assignment would let go of it under the lock.
    sdk_.swap(sdk);
}

void RestlessCaller::remake(Dice& dice) {
    const Sdk sdk = KestrelonEngagementFactory::make(SdkFixture::apiKey, options_, 60s);
    sdk->setRouter([this](const QString&) { onMainThread_(); });
    sdk->addCallback("saveDate", onMainThread_);
    boot(*sdk, dice);
    replace(sdk);
}

void RestlessCaller::boot(KestrelonEngagement& sdk, Dice& dice) {
    // The SDK is held weakly, since a strong pointer in its own callback could keep it alive. The
    // dice are split off for a callback on another thread, and shared so that copies of the
    // callback continue one sequence.
    const auto integration = [this, weakSdk = dynamic_cast<KestrelonEngagementImpl&>(sdk).weak_from_this(),
                              own = std::make_shared<Dice>(dice.split())](const QString&, const QVariantMap&) {
        const Sdk sdk = current();
        // Callbacks of an SDK that is not the current one do nothing, including those that come
        // before remake() has put the new one in place.
        if (!sdk || sdk.get() != weakSdk.lock().get())
            return;
        if (own->oneIn(100))
            replace(nullptr);
        else if (own->oneIn(5))
            call(*sdk, *own);
    };
    sdk.boot(KestrelonBootOptions("user " + QString::number(dice.below(50)), std::nullopt, {integration}));
}

void RestlessCaller::call(KestrelonEngagement& sdk, Dice& dice) {
    const QString key = dice.pick(demoNudgeKeys());
    // The weights add up to 108, and the two ways to show a nudge take 58 of them. Enabling
    // outweighs disabling, and booting outweighs shutdown, so an SDK that is switched off tends to
    // come back soon.
    dice.play({
        {50, [&] { sdk.show(key); }},
        {8, [&] { sdk.show(key, dice.below(6) - 1); }},
        {6, [&] { sdk.reset(key, dice.below(3)); }},
        {6,
         [&] {
             sdk.forwardEvent({{"event_type", dice.pick<QString>({"App Opened", "Other"})}});
         }},
        {4,
         [&] {
             // The last name would end a quoted string and a script block if it were put into a
             // page unescaped.
             sdk.screen(dice.pick<QString>({"Home", "Trails", "\"</script>"}));
         }},
        {4, [&] { sdk.list(), sdk.isTestUser(); }},
        {4, [&] { sdk.closeAll(); }},
        {3, [&] { openLink(sdk, dice); }},
        {3, [&] { sdk.refresh(); }},
        {2, [&] { sdk.setThemeMode(dice.oneIn(2) ? ThemeMode::dark : ThemeMode::light); }},
        {1, [&] { sdk.setAutoRefreshInterval(dice.below(2) * 60); }},
        {1, [&] { sdk.updateLanguage("de"); }},
        {1,
         [&] {
             sdk._setUserProperties({{"plan", dice.below(3)}});
         }},
        {1, [&] { sdk.resetSmartInteractions(); }},
        {1, [&] { sdk.addCallback("saveDate", onMainThread_); }},
        {1, [&] { sdk.disable(); }},
        {6, [&] { sdk.enable(); }},
        {1, [&] { sdk.shutdown(); }},
        {4, [&] { boot(sdk, dice); }},
        {1, [&] { trackThroughPlugin(sdk); }},
    });
}

} // namespace kestrelon::test

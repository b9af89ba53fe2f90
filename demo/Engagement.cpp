/*
 * Sets up the SDK in one of two ways and returns the same pair from both: the plug-in object and a
 * function that sends an event type. Standalone, events go straight to the SDK. As a plug-in, they
 * go through an analytics client, which holds the SDK and a destination that passes events on to
 * `onEvent`.
 */
#include "Engagement.h"

namespace demo {
namespace {

using namespace kestrelon;

constexpr auto apiKey = "wayfarer-demo-key";
constexpr auto userId = "robin";

QVariantMap userProperties() {
    return {{"plan", "free"}, {"hikes", 6}};
}

// Where an app would upload its analytics events, the SDK's own among them.
class Destination : public UniversalPlugin {
public:
    explicit Destination(KestrelonIntegration onEvent) : onEvent_(std::move(onEvent)) {}

    QString name() const override { return "demo.destination"; }
    void setup(const std::shared_ptr<AnalyticsClient>&, const KestrelonContext&) override {}
    void execute(AnalyticsEvent& event) override {
        // An event without properties reaches the callback as an empty map.
        onEvent_(event.eventType, event.eventProperties.value_or(QVariantMap()));
    }

private:
    KestrelonIntegration onEvent_;
};

} // namespace

Engagement Engagement::standalone(const QString& serverUrl, KestrelonIntegration onEvent) {
    const auto sdk = KestrelonEngagementFactory::make(apiKey, KestrelonInitOptions{.serverUrl = serverUrl});
    sdk->boot(KestrelonBootOptions(userId, std::nullopt, {std::move(onEvent)}, userProperties()));
    return {sdk, [sdk](const QString& eventType) { sdk->forwardEvent({{"event_type", eventType}}); }};
}

Engagement Engagement::asPlugin(const QString& serverUrl, KestrelonIntegration onEvent) {
    const auto analytics = AnalyticsClient::make(apiKey);
    analytics->setIdentity({.userId = userId, .userProperties = userProperties()});
    analytics->add(std::make_shared<Destination>(std::move(onEvent)));
    analytics->add(KestrelonEngagementPluginFactory::make({.serverUrl = serverUrl}));
    // The lambda keeps its own copy of the client pointer, because the local one ends with this
    // function.
    return {engagement(*analytics), [analytics](const QString& eventType) { analytics->track(eventType); }};
}

} // namespace demo

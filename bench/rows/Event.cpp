// What an analytics event costs the thread that forwards it: one of 20 properties, and one of 2,000.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"

#include <QJsonDocument>

#include <thread>

namespace kestrelon::bench {
namespace {

QVariantMap analyticsEvent(int propertyCount) {
    const QVariantList values{"Lake Tahoe Rim Trail", 42, 3.75, true};
    QVariantMap properties;
    for (int index = 0; index < propertyCount; ++index)
        properties.insert(QString("property_%1").arg(index), values[index % values.size()]);
    return {{"event_type", "Trail Opened"}, {"event_properties", properties}};
}

// Events are rare enough to find the engine asleep, so the caller also pays for waking it.
double timeOfOccasional(const Task& work) {
    return medianOf(30, [&] {
        std::this_thread::sleep_for(500us);
        return timeOf(work);
    });
}

template <int propertyCount>
Sample ours() {
    return [host = std::make_shared<BootedHost>(), event = analyticsEvent(propertyCount)] {
        return timeOfOccasional([&] { host->sdk->forwardEvent(event); });
    };
}

template <int propertyCount>
Sample serialised() {
    return [event = analyticsEvent(propertyCount)] {
        return timeOfOccasional([&] {
            require(!QJsonDocument(QJsonObject::fromVariantMap(event)).toJson(QJsonDocument::Compact).isEmpty(),
                    "JSON");
        });
    };
}

} // namespace

Row eventRow() {
    return {.name = "event", .budget = 3, .ours = ours<20>, .floor = serialised<20>};
}

Row event2000Row() {
    return {.name = "event-2000", .budget = 3, .ours = ours<2000>, .floor = serialised<2000>};
}

} // namespace kestrelon::bench

// What an analytics event of 20 properties costs the thread that forwards it.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"

#include <QJsonDocument>

#include <thread>

namespace kestrelon::bench {
namespace {

QVariantMap analyticsEvent() {
    const QVariantList values{"Lake Tahoe Rim Trail", 42, 3.75, true};
    QVariantMap properties;
    for (int index = 0; index < 20; ++index)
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

Sample ours() {
    return [host = std::make_shared<BootedHost>(), event = analyticsEvent()] {
        return timeOfOccasional([&] { host->sdk->forwardEvent(event); });
    };
}

Sample serialised() {
    return [event = analyticsEvent()] {
        return timeOfOccasional([&] {
            require(!QJsonDocument(QJsonObject::fromVariantMap(event)).toJson(QJsonDocument::Compact).isEmpty(),
                    "JSON");
        });
    };
}

} // namespace

Row eventRow() {
    return {.name = "event", .budget = 3, .ours = ours, .floor = serialised};
}

} // namespace kestrelon::bench

/*
 * Converts events to and from JSON. encodableSnapshot() writes an AnalyticsEvent with snake_case
 * keys, while BaseEvent reads and writes camelCase ones. BaseEvent's properties pass through JSON,
 * whose encode() walks nested maps and lists and turns what JSON cannot hold into null instead of
 * failing.
 */
#include <kestrelon/BaseEvent.h>

#include "support/JsonReader.h"
#include "support/JsonText.h"

#include <cmath>

namespace kestrelon {

QJsonObject AnalyticsEvent::encodableSnapshot() const {
    return jsonObject({{"event_type", eventType},
                       {"event_properties", makeJSONSafe(eventProperties.value_or(QVariantMap()))},
                       {"user_id", userId},
                       {"device_id", deviceId},
                       {"time", timestamp},
                       {"session_id", sessionId}});
}

JSON JSON::decode(const QJsonValue& json) {
    // toVariant() would give a null as a QVariant that holds nullptr; here it becomes an invalid
    // one.
    return {json.isNull() ? QVariant() : json.toVariant()};
}

QJsonValue JSON::encode() const {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        for (const auto& [key, member] : value.toMap().asKeyValueRange())
            object.insert(key, JSON{member}.encode());
        return object;
    }
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(JSON{element}.encode());
        return array;
    }
    default:
        try {
            const QJsonValue scalar = variantToJson(value);
            return std::isfinite(scalar.toDouble()) ? scalar : QJsonValue();
        } catch (const EncodingError&) {
            // Only this value becomes null; its neighbours in the list or map are kept.
            return {};
        }
    }
}

std::optional<BaseEvent> BaseEvent::decode(const QJsonObject& json) {
    const JsonReader in(json);
    const auto eventType = in.lenient<QString>("eventType");
    // The event type alone is required; no other field is checked before the event is returned.
    if (!eventType)
        return std::nullopt;

    BaseEvent event;
    event.eventType = *eventType;
    event.userId = in.lenient<QString>("userId");
    event.deviceId = in.lenient<QString>("deviceId");
    event.timestamp = in.lenient<qint64>("timestamp");
    event.sessionId = in.lenient<qint64>("sessionId");
    // Properties that are no object, such as [1, 2], go to otherProperties_ and leave
    // eventProperties unset, so that encode() can write [1, 2] back.
    if (const QJsonValue properties = json["eventProperties"]; properties.isObject())
        event.eventProperties = properties.toObject().toVariantMap();
    else
        event.otherProperties_ = JSON::decode(properties);
    return event;
}

QJsonObject BaseEvent::encode() const {
    return jsonObject({{"userId", userId},
                       {"deviceId", deviceId},
                       {"timestamp", timestamp},
                       {"sessionId", sessionId},
                       {"eventType", eventType},
                       {"eventProperties", eventProperties ? JSON{*eventProperties} : otherProperties_}});
}

} // namespace kestrelon

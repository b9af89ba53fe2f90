#pragma once

#include <kestrelon/KestrelonCore.h>

namespace kestrelon {

/// Carries an untyped value to and from JSON.
struct KESTRELON_EXPORT JSON {
    /// A map, a list, a text, an integer, a floating-point number or a Boolean; invalid for null.
    QVariant value;

    static JSON decode(const QJsonValue& json);
    /// A value of any other kind is written as null, at any depth.
    QJsonValue encode() const;
};

/// An analytics event that can be read from JSON and written to it. The keys are the field names.
class KESTRELON_EXPORT BaseEvent : public AnalyticsEvent {
public:
    /// Nothing without the text "eventType". Any other member of the wrong type is left absent.
    static std::optional<BaseEvent> decode(const QJsonObject& json);
    /// Absent fields are left out; "eventProperties" is null then.
    QJsonObject encode() const;

private:
    // What "eventProperties" held if it was no object, so that it is written back unchanged.
    JSON otherProperties_;
};

} // namespace kestrelon

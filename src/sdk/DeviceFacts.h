#pragma once

#include <QString>

#include <array>

namespace kestrelon {

// A fact about the user's device that analytics events may carry.
struct DeviceFact {
    // In an event's properties, and in the debug tools.
    QString key;
    // In the record that the analytics plug-in forwards.
    QString forwardedKey;
};

inline const auto& deviceFacts() {
    static const std::array<DeviceFact, 7> facts{{
        {QStringLiteral("userId"), QStringLiteral("user_id")},
        {QStringLiteral("platform"), QStringLiteral("platform")},
        {QStringLiteral("osVersion"), QStringLiteral("os_version")},
        {QStringLiteral("osName"), QStringLiteral("os_name")},
        {QStringLiteral("deviceModel"), QStringLiteral("device_model")},
        {QStringLiteral("deviceManufacturer"), QStringLiteral("device_manufacturer")},
        {QStringLiteral("library"), QStringLiteral("library")},
    }};
    return facts;
}

} // namespace kestrelon

#pragma once

#include "support/DebugLogsRingBufferStore.h"
#include "support/Published.h"

#include <kestrelon/KestrelonLogger.h>

#include <QJsonObject>

namespace kestrelon {

struct DebugLogsEntry {
    QUuid id;
    QDateTime timestamp;
    KestrelonLogLevel level = KestrelonLogLevel::debug;
    QString message;

    bool operator==(const DebugLogsEntry&) const = default;
};

struct DebugTimelineEntry {
    QUuid id;
    QDateTime timestamp;
    QString message;

    bool operator==(const DebugTimelineEntry&) const = default;
};

// One of the logs that a test user reads: fed through `store` from any thread, read through `entries` on the main one.
template <typename Self, typename Entry>
struct SharedLogsBuffer {
    static Self& shared() {
        static auto& instance = *new Self;
        return instance;
    }

    Published<QList<Entry>> entries;
    DebugLogsRingBufferStore<Entry> store{[this](QList<Entry> snapshot) { entries.publish(std::move(snapshot)); }};
};

struct DebugLogsBuffer : SharedLogsBuffer<DebugLogsBuffer, DebugLogsEntry> {};
struct AnalyticsSdkCallsLogsBuffer : SharedLogsBuffer<AnalyticsSdkCallsLogsBuffer, DebugTimelineEntry> {};
struct ViewHierarchyLogsBuffer : SharedLogsBuffer<ViewHierarchyLogsBuffer, DebugTimelineEntry> {};

// Switches all three logs.
void setDebugLogsCapturing(bool isCapturing);

// True for the monitors' chatter, which the view-hierarchy log tells better.
bool isExcludedFromDebugLogs(const QString& message);

QString formatAnalyticsCallLogMessage(const QString& eventType, const QJsonObject& properties);
DebugTimelineEntry makeAnalyticsCallLogEntry(const QString& eventType, const QJsonObject& properties);

// "HH:mm:ss"
QString formatDebugLogTime(const QDateTime& timestamp);

} // namespace kestrelon

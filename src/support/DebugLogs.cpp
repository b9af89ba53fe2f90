#include "support/DebugLogs.h"

#include "support/Graphemes.h"

#include <QJsonDocument>

namespace kestrelon {

void setDebugLogsCapturing(bool isCapturing) {
    DebugLogsBuffer::shared().store.setCapturing(isCapturing);
    ViewHierarchyLogsBuffer::shared().store.setCapturing(isCapturing);
    AnalyticsSdkCallsLogsBuffer::shared().store.setCapturing(isCapturing);
}

bool isExcludedFromDebugLogs(const QString& message) {
    return message == u"View Hierarchy Changed" || message == u"Navigation Changed" ||
           message.startsWith(u"Navigation Changed ") || message == u"Starting view hierarchy monitoring" ||
           message == u"Stopped view hierarchy monitoring" ||
           message.startsWith(u"[ApplicationMonitor] Window Changed");
}

QString formatAnalyticsCallLogMessage(const QString& eventType, const QJsonObject& properties) {
    constexpr qsizetype longestProperties = 1500;
    const QString whole = QString::fromUtf8(QJsonDocument(properties).toJson(QJsonDocument::Compact));
    const QString shown = truncatedPrefix(whole, longestProperties);
    return "event(\"" + eventType + "\", properties: " + shown + (shown.size() < whole.size() ? "...)" : ")");
}

DebugTimelineEntry makeAnalyticsCallLogEntry(const QString& eventType, const QJsonObject& properties) {
    return {QUuid::createUuid(), Clock::currentDate(), formatAnalyticsCallLogMessage(eventType, properties)};
}

QString formatDebugLogTime(const QDateTime& timestamp) {
    return timestamp.toString(u"HH:mm:ss");
}

} // namespace kestrelon

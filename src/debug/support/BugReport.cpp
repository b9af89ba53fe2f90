/*
 * Puts a bug report mail together from what the user typed and a snapshot of the preview. The
 * three typed fields, trimmed, make the body; the context, the SDK version and the log buffers
 * make a text attachment. Building the mail does not check that the report is complete:
 * hasAnyContent and allFieldsFilled answer that for the caller.
 */
#include "debug/support/BugReport.h"

#include "debug/logs/DebugLogsTab.h"
#include "debug/shared/LogLevelName.h"
#include "platform/BuildSettings.h"
#include "support/ApiKeyMasking.h"
#include "support/DebugLogs.h"

#include <kestrelon/DevelopmentPlatform.h>

namespace kestrelon {

namespace {

QString devicePropertyLines(const QMap<QString, QString>& properties) {
    QStringList lines;
    for (const auto& [key, value] : properties.asKeyValueRange())
        lines.append("    - " + key + ": " + value);
    return lines.isEmpty() ? "    (none)" : lines.join('\n');
}

QString entryText(const DebugTimelineEntry& entry) {
    return entry.message;
}

QString entryText(const DebugLogsEntry& entry) {
    const QString tag = logLevelName(entry.level);
    // An error reads "[Error] Timeout"; a level without a name gets no brackets at all.
    return tag.isEmpty() ? entry.message : '[' + tag + "] " + entry.message;
}

template <class Entry>
QString framedLogSection(const QString& title, const QList<Entry>& entries) {
    // Prepending reverses the entries, so a list of A, B, C is written as C, B, A. The type of the
    // entry picks the entryText overload.
    QStringList newestFirst;
    for (const Entry& entry : entries)
        newestFirst.prepend(formatDebugLogTime(entry.timestamp) + '\n' + entryText(entry));
    return "----------\n" + title + "\n----------\n\n" +
           (entries.isEmpty() ? "No logs to show." : newestFirst.join("\n\n"));
}

QString formatDebugLogSections() {
    return QStringList{
        framedLogSection(viewHierarchyLogsTitle, ViewHierarchyLogsBuffer::shared().entries.peek()),
        framedLogSection(analyticsSdkCallsLogsTitle, AnalyticsSdkCallsLogsBuffer::shared().entries.peek()),
        framedLogSection(generalLogsTitle, DebugLogsBuffer::shared().entries.peek())}
        .join("\n\n");
}

} // namespace

QStringList BugReport::trimmedFields() const {
    return {stepsToReproduce.trimmed(), expectedResults.trimmed(), actualResults.trimmed()};
}

bool BugReport::hasAnyContent() const {
    return !trimmedFields().join(QString()).isEmpty();
}

bool BugReport::allFieldsFilled() const {
    // Qt treats a null and an empty string as equal, so a field of blanks, trimmed to nothing,
    // counts as unfilled. With only the first field filled, hasAnyContent is true and this is
    // false.
    return !trimmedFields().contains(QString());
}

QString BugReport::mailBody() const {
    // The indices rely on the order in trimmedFields: steps, expected results, actual results.
    const QStringList fields = trimmedFields();
    return QStringList{"  Steps to Reproduce:\n  " + fields[0], "  Expected Results:\n  " + fields[1],
                       "  Actual Results:\n  " + fields[2]}
        .join("\n\n  ----------\n\n");
}

QString snapshotText(const DebugSupportContext& context) {
    // The empty strings become blank lines. The project key is masked here because this text goes
    // out with the mail.
    const QStringList lines{
        "Guide / Survey:",
        "* Title: " + context.nudgeTitle,
        "* Variant ID: " + context.variantId,
        "* Project API Key: " + maskedApiKey(context.projectApiKey),
        "",
        "Details:",
        "* Step: " + context.stepSummary,
        "* User: " + context.userId,
        "* Screen: " + context.screen,
        "",
        "Setup:",
        "* Engagement SDK: v" + QString(sdkVersion),
        "* User Device Properties:",
        devicePropertyLines(context.userDeviceProperties),
        "",
        formatDebugLogSections(),
    };
    return lines.join('\n');
}

MailDraft bugReportMail(const BugReport& report, const DebugSupportContext& context) {
    return {.recipients = {buildSettings().bugReportRecipient},
            .subject = "Lumivo - iOS Debug Bug Report",
            .body = report.mailBody(),
            .attachmentName = "bug-report-snapshot.txt",
            .attachment = snapshotText(context).toUtf8()};
}

} // namespace kestrelon

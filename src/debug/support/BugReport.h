#pragma once

#include "debug/shared/DebugSupportContext.h"
#include "platform/Mail.h"

namespace kestrelon {

// What a test user has typed about a bug. A field of white space alone counts as empty.
struct BugReport {
    QString stepsToReproduce;
    QString expectedResults;
    QString actualResults;

    bool hasAnyContent() const;
    bool allFieldsFilled() const;
    QString mailBody() const;

private:
    QStringList trimmedFields() const;
};

// The preview's details and the three logs as they are now, with the API key masked. The support team relies on this
// layout. Main thread only.
QString snapshotText(const DebugSupportContext& context);

// The mail to the support team, with the snapshot attached.
MailDraft bugReportMail(const BugReport& report, const DebugSupportContext& context);

} // namespace kestrelon

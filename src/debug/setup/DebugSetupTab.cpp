/*
 * Builds the Setup page as a column of four titled cards, reading the SDK through a reference and
 * the user from an optional simulation context. The rows are made first as lists and then wrapped
 * by DebugSetupSection, and the page itself holds no state.
 */
#include "debug/setup/DebugSetupTab.h"

#include "debug/DebugEngagement.h"
#include "debug/setup/SetupRows.h"
#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugRows.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

View DebugSetupSection(const QString& title, const Views& rows) {
    return DebugSection(title, {DebugCard(rows)});
}

} // namespace

View DebugSetupTab::body(const Environment&) const {
    const DebugEngagement& sdk = kestrelonEngagement;
    // A missing context and a context without an end user both end in a default EndUser, so the
    // user rows need no case of their own.
    const EndUser user = simulationContext ? simulationContext->endUser.value_or(EndUser()) : EndUser();
    const Views installation{InstallationTypeRow(sdk.installationType()), ConfigurationRow(sdk.config().options)};
    const Views identity{InfoRow{"User ID", user.userId.value_or("Not set")}, UserPropertiesRow(user.userProperties)};
    const Views eventFlow{EventFlowRow("Events flowing into Lumivo SDK", sdk.hasForwardedEvent()),
                          EventFlowRow("Events flowing out of Lumivo SDK", sdk.hasTrackedLumivoEvent())};
    return VStack({.alignment = Alignment::leading, .spacing = 24},
                  {DebugSetupSection("SDK VERSIONS", {InfoRow{"Engagement SDK", sdkVersion}}),
                   DebugSetupSection("INSTALLATION", installation), DebugSetupSection("USER", identity),
                   DebugSetupSection("EVENT FLOW", eventFlow)})
        .padding();
}

} // namespace kestrelon

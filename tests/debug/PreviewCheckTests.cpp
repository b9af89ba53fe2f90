/*
 * Checks how a simulation context turns into the statuses and rows of the preview checks. Tests
 * start from a context in which the checks pass, flip a few flags and compare either the computed
 * status or the labels of an opened row. The order of those labels matters: a reason, if there is
 * one, comes first and the configuration follows.
 */
#include "debug/checks/CheckViews.h"
#include "debug/checks/PreviewChecks.h"
#include "debug/checks/TriggerDescription.h"
#include "harness/Harness.h"
#include "harness/NudgeFixtures.h"
#include "harness/ViewHarness.h"

using namespace testing;

namespace kestrelon::test {
namespace {

using enum DebugStatus;
using Flag = bool SimulationContext::*;

// A nudge with one step whose checks succeed. The flags not set here keep their defaults, and
// tests flip those too.
SimulationContext passingContext(const QJsonObject& formFactor = modalJson()) {
    SimulationContext context;
    context.simulatedNudge = decoded<Nudge>(nudgeJson({stepJson(formFactor)}));
    context.passesCooldown = context.passesSnoozedConditions = context.passesCustomThrottles = true;
    context.passesPageTargeting = context.passesPinnedElement = context.passesTriggerMatch = true;
    return context;
}

// Flips instead of setting, so one call can make a "passes" flag false and `shouldTemporarilyHide`
// true. The context is a copy, and the caller's stays as it was.
SimulationContext flipped(SimulationContext context, std::initializer_list<Flag> flags) {
    for (const Flag flag : flags)
        context.*flag = !(context.*flag);
    return context;
}

NudgeTriggerConfig trigger(const QString& text) {
    return decoded<NudgeTriggerConfig>(json(text));
}

// The labels under the row's header.
QStringList expanded(const View& row, const QString& title) {
    const ViewHarness harness(row);
    // A closed row must show its title and nothing else, which also makes the title the first
    // label to drop below.
    EXPECT_THAT(harness.labels(), ElementsAre(title));
    harness.click(title);
    advanceClock(1s);
    return harness.labels().mid(1);
}

TEST(DebugStatus, OnlyItsExactNameGivesAStatus) {
    for (const DebugStatus status : allDebugStatuses)
        EXPECT_EQ(debugStatusFromRawValue(rawValue(status)), status);
    // The capital letter is enough to make a name unknown.
    for (const char* text : {"Warning", ""})
        EXPECT_FALSE(debugStatusFromRawValue(text)) << text;
}

TEST(PreviewChecks, EachFlagMovesOnlyItsOwnCheck) {
    // After the flag come the expected limit, trigger and throttle statuses.
    // `passesClickedElement` moves none of them, and an unmatched trigger is only `info`, not a
    // warning.
    const std::tuple<Flag, DebugStatus, DebugStatus, DebugStatus> cases[]{
        {&SimulationContext::passesClickedElement, success, success, success},
        {&SimulationContext::passesCooldown, warning, success, success},
        {&SimulationContext::passesSnoozedConditions, warning, success, success},
        {&SimulationContext::passesPageTargeting, success, warning, success},
        {&SimulationContext::passesPinnedElement, success, warning, success},
        {&SimulationContext::shouldTemporarilyHide, success, warning, success},
        {&SimulationContext::passesTriggerMatch, success, info, success},
        {&SimulationContext::passesCustomThrottles, success, success, warning}};
    // Inside this loop `trigger` is a status and hides the function of that name.
    for (const auto& [flag, limit, trigger, throttle] : cases) {
        const SimulationContext context = flipped(passingContext(), {flag});
        EXPECT_EQ(limitStatus(context, false), limit);
        EXPECT_EQ(triggerStatus(context), trigger);
        EXPECT_EQ(throttleStatus(context, false, false), throttle);
        // The limit's switch, or either of the throttle's two, turns the result into success even
        // where the flipped flag alone gives a warning.
        EXPECT_THAT((std::array{limitStatus(context, true), throttleStatus(context, true, false),
                                throttleStatus(context, false, true)}),
                    Each(success));
    }
    // An empty context is an error, and the same switches do not override that.
    EXPECT_THAT((std::array{limitStatus({}, true), triggerStatus({}), throttleStatus({}, true, true)}), Each(error));
}

TEST(LimitView, TellsTheReasonTheStopRulesAndTheFirstCooldown) {
    SimulationContext context = flipped(passingContext(), {&SimulationContext::passesCooldown});
    // Of the first two values one is for completed and the other for dismissed. Only the first
    // cooldown is listed, so "5 day" must not appear.
    context.simulatedNudge.lifecycleConfig = {true, false, {{1, "week"}, {5, "day"}}, {}};
    EXPECT_THAT(expanded(LimitView{context, false, {}}, "Limits"),
                ElementsAre("User has already interacted with this", "Reset User History", "Limit",
                            "Stop showing when completed", "Cooldown", "Show a max of 1 time per week"));

    // The first cooldown has no count, so no cooldown is shown and the second does not take its
    // place. With the switch on, the reason and its reset button go away although the cooldown
    // flag still fails. Two stop rules share one line under a plural heading.
    context.simulatedNudge.lifecycleConfig = {true, true, {{std::nullopt, "week"}, {5, "day"}}, {}};
    EXPECT_THAT(expanded(LimitView{context, true, {}}, "Limits"),
                ElementsAre("Limits", "Stop showing when completed or dismissed"));
    EXPECT_THAT(expanded(LimitView{{}, false, {}}, "Limits"), ElementsAre("Limit", "No limits"));
}

TEST(LimitView, OffersToResetASnoozedUser) {
    int restarts = 0;
    // Both flags fail, and the text about snoozing must still be there.
    const ViewHarness harness(LimitView{
        flipped(passingContext(), {&SimulationContext::passesCooldown, &SimulationContext::passesSnoozedConditions}),
        false, [&] { ++restarts; }});
    harness.click("Limits");
    advanceClock(1s);
    harness.savePng("debug-limit-warning");
    EXPECT_TRUE(harness.has("User has snoozed this"));
    harness.click("Reset User History");
    EXPECT_EQ(restarts, 1);
}

TEST(TriggerDescription, WordsEveryKindOfTrigger) {
    // Each first entry is a piece of JSON that starts with the type's value and may go on with a
    // "data" key. It makes sense only once it is put into the object below.
    const std::tuple<const char*, const char*, std::optional<QString>> cases[]{
        {R"("immediately")", "Immediately", std::nullopt},
        {R"("smart_delay")", "Smart delay", "Waiting for user activity..."},
        {R"("rage_click")", "On rage click", "Waiting for user rage click..."},
        {R"("user_confusion")", "On user confusion", "Waiting for user confusion..."},
        {R"("element_appeared", "data": {"selector": "save"})", "When element is visible · save",
         "Waiting for element to become visible..."},
        {R"("element_clicked", "data": {"selector": "save"})", "When element is tapped · save",
         "Waiting for element to be tapped..."},
        {R"("after_time", "data": {"unit": "minute", "value": 1})", "After time on screen · 1 min",
         "Triggering after 1 minute on screen"},
        {R"("after_time", "data": {"unit": "hour", "value": 2})", "After time on screen · 2 sec",
         "Triggering after 2 hours on screen"}};
    for (const auto& [type, summary, waiting] : cases) {
        // The piece lands after "type": and the brace behind it closes the object, so "data"
        // becomes a neighbor of "type".
        const auto description = triggerDescription(trigger(QString(R"({"conditions": [], "type": %1})").arg(type)));
        EXPECT_EQ(description.summaryText(), summary);
        EXPECT_EQ(description.waitingMessage, waiting);
    }
}

TEST(TriggerView, ListsEventPropertiesAndScreenRules) {
    SimulationContext context = flipped(passingContext(), {&SimulationContext::passesTriggerMatch});
    Nudge& nudge = context.simulatedNudge;
    // The conditions come out as one line, "plan is pro, team and properties is not x". Each is
    // named by the last part of its selector. The ones on `event_type` and on the bare data are
    // left out.
    nudge.triggerConfig = trigger(R"({"type": "analytics_event", "data": {"event": "Paid"}, "conditions": [
        [{"selector": ["context", "data", "properties", "plan"], "op": "is", "values": ["pro", "team"]},
         {"selector": ["context", "data", "event_type"], "op": "is", "values": ["Paid"]}],
        [{"selector": ["context", "data"], "op": "is", "values": []},
         {"selector": ["context", "data", "properties"], "op": "is not", "values": ["x"]}]]})");
    // Here true marks a rule that excludes. The including rule is listed first although it comes
    // second in the list.
    nudge.pageTargeting.configs = {{true, MatchType::regex, "^Pay"}, {false, MatchType::simple, "Home"}};
    // Here true gives the ∌ sign and false the ∋ sign, and each rule gets a heading of its own.
    nudge.temporarilyHideTargeting.configs = {{true, MatchType::startsWith, "A"}, {false, MatchType::exact, "B"}};
    EXPECT_EQ(
        expanded(TriggerView{context, {}, {}}, "Trigger"),
        (QStringList{"Waiting for event...", "Manually trigger event", "Trigger", "On event tracked · Paid",
                     "Event Properties", "plan is pro, team and properties is not x", "Include where",
                     "Screen matches \"Home\"", "Exclude where", "Screen matches regex \"^Pay\"", "Temporarily hide if",
                     "∌ Screen starts with A", "Temporarily hide if", "∋ Screen matches exactly B"}));
    // A default context still shows a trigger, with no reason above it.
    EXPECT_THAT(expanded(TriggerView{}, "Trigger"), ElementsAre("Trigger", "Immediately"));
}

TEST(TriggerView, NamesTheMissingTarget) {
    // Builds an anchor without a selector, to which a case can add one through `extra`.
    const auto selecting = [](const QJsonObject& extra) {
        return QJsonObject{{"anchorSelector", merged({{"tag", "button"}, {"attributes", QJsonObject()}}, extra)}};
    };
    // Without a selector the target is the name "save"; with one, "#other" wins over it. The nudge
    // has a single step, so the indexes 1 and -1 point at none, and the row falls back to the
    // pin's title without a target, even for a card.
    const std::tuple<QJsonObject, qint64, QString, QString> cases[]{
        {pinJson("save", selecting({})), 0, "Pin target element", "save"},
        {tooltipJson("save", selecting({{"selector", "#other"}})), 0, "Pin target element", "#other"},
        {cardJson("slot"), 0, "Embed target element", "slot"},
        {cardJson("slot"), 1, "Pin target element", ""},
        {cardJson("slot"), -1, "Pin target element", ""}};
    for (const auto& [formFactor, stepIndex, title, target] : cases) {
        // The nudge is to be hidden as well, yet the missing target must be the reason given.
        SimulationContext context = flipped(passingContext(formFactor), {&SimulationContext::passesPinnedElement,
                                                                         &SimulationContext::isAnchorableStep,
                                                                         &SimulationContext::shouldTemporarilyHide});
        context.currentStepIndex = stepIndex;
        QStringList expected{title + " not visible on this screen",
                             "Trigger",
                             "Immediately",
                             "Screen Conditions",
                             "On all screens",
                             title,
                             target};
        // The cases without a target expect no line for it.
        expected.removeAll("");
        EXPECT_EQ(expanded(TriggerView{context, {}, {}}, "Trigger"), expected);
    }
}

TEST(TriggerView, PutsTheScreenBeforeEveryOtherReason) {
    const auto reason = [](std::initializer_list<Flag> flags) {
        // The reason is the first label under the header, so only the winning one is compared.
        return expanded(TriggerView{flipped(passingContext(), flags), {}, {}}, "Trigger").first();
    };
    // With the test above this fixes the order: the screen, then the missing target, then hiding,
    // then the trigger's match.
    EXPECT_EQ(reason({&SimulationContext::passesPageTargeting, &SimulationContext::passesPinnedElement}),
              "Screen targeting failed");
    EXPECT_EQ(reason({&SimulationContext::shouldTemporarilyHide, &SimulationContext::passesTriggerMatch}),
              "Temporarily hidden");
}

} // namespace
} // namespace kestrelon::test

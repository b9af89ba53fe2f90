#include "RecordingSdk.h"

#include "engine/js/JSContext.h"

#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "model/SurveyResponse.h"
#include "presentation/EngagementWindowManager.h"
#include "presentation/NudgeViewController.h"
#include "presentation/markers/MarkerView.h"
#include "support/ShownText.h"
#include "theme/NudgeTheme.h"

#include <QScopeGuard>

#include <future>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Relay : public RecordingSdk {
protected:
    Relay() { make(); }

    // The arguments that the engine got, after checking that this function alone was called.
    QJsonArray argumentsOf(const QString& function) {
        const QStringList calls = takeCalls();
        EXPECT_TRUE(calls.size() == 1 && calls[0].startsWith(function + '(')) << calls.join('\n').toStdString();
        return json(run("JSON.stringify(lastArguments['" + function + "'])")).toArray();
    }

    const Nudge nudge = decoded<Nudge>(nudgeJson({stepJson(modalJson(), {markdownJson(hostile)})}));
    const ButtonMeta meta = decoded<ButtonMeta>(QJsonObject{{"label", hostile}});
    const SurveyResponse answer =
        decoded<SurveyResponse>(json(R"({"type": "number", "blockId": "q", "value": 4, "max": 5})"));
};

TEST_F(Relay, RecordsArriveAsTheirJson) {
    sdk->dismissNudge(nudge);
    EXPECT_EQ(argumentsOf("nudgeActions.dismissNudge"), QJsonArray{nudge.encode()});
    sdk->closeNudge(nudge);
    EXPECT_EQ(argumentsOf("nudgeActions.closeNudge"), QJsonArray{nudge.encode()});

    sdk->execNudgeAction(7, DismissAction(), meta);
    EXPECT_EQ(argumentsOf("nudgeActions.execNudgeAction"),
              (QJsonArray{7, json(R"({"type": "dismiss"})"), meta.encode()}));
    sdk->execNudgeAction(7, std::nullopt, {});
    sdk->handleLinkTap(7, 2, hostile);
    sdk->executeLinkAction({.value = hostile}, true);
    EXPECT_THAT(takeCalls(),
                ElementsAre("nudgeActions.execNudgeAction(7, null, {})",
                            "nudgeActions.handleLinkTap(7, 2, " + hostileJson + ")",
                            R"(engagement._.services.linkExecutable(engagement._, {"type":"link","value":)" +
                                hostileJson + "}, true)"));

    const TriggerEventPayload payload{.nudgeId = 7};
    sdk->forceTriggerSingleNudge(nudge, payload);
    EXPECT_EQ(argumentsOf("nudgeActions.forceTriggerSingleNudge"), (QJsonArray{nudge.encode(), payload.encode()}));
    sdk->sendDirectedTrigger(nudge, payload);
    EXPECT_EQ(argumentsOf("nudgeActions.sendDirectedTrigger"), (QJsonArray{nudge.encode(), payload.encode()}));
}

// However much of it a view shows, the engine gets back the nudge that it sent.
TEST_F(Relay, LongTextsGoBackWhole) {
    const QString text = QString(maxShownTextLength - 1, u't') + "🇸🇪" + "end";
    sdk->dismissNudge(
        decoded<Nudge>(nudgeJson({stepJson(modalJson(), {markdownJson(text), buttonJson(text)}, {{"title", text}})})));
    const QJsonObject step = argumentsOf("nudgeActions.dismissNudge")[0].toObject()["steps"][0].toObject();
    EXPECT_EQ(step["title"], text);
    EXPECT_EQ(QJsonDocument(step).toJson().count(text.toUtf8()), 3);
}

TEST_F(Relay, ALinkReachesTheEngineWholeAndTheLogWithoutItsUserInformation) {
    const QString link = "https://user:secret@a.test/page";
    sdk->handleLinkTap(7, 2, link);
    sdk->executeLinkAction({.value = link}, false);
    EXPECT_EQ(takeCalls().filter("secret").size(), 2);
    EXPECT_EQ(loggedMessages().filter("a.test").size(), 2);
    EXPECT_FALSE(wasLogged("secret"));
}

TEST_F(Relay, TheEnginesDecisionIsAnActionOrNothing) {
    const QString function = "nudgeActions.determineAction";
    const NudgeStep& step = nudge.steps[0];
    EXPECT_FALSE(sdk->determineAction(step, meta, {}, std::nullopt));
    EXPECT_EQ(argumentsOf(function), (QJsonArray{step.encode(), meta.encode(), QJsonObject()}));

    define(function, "() => ({type: 'go_to_step', value: 3})");
    EXPECT_EQ(sdk->determineAction(step, meta, {{"q", answer}}, 7), Action(GoToNudgeStepAction{.value = 3}));
    EXPECT_EQ(argumentsOf(function),
              (QJsonArray{step.encode(), meta.encode(), QJsonObject{{"q", answer.encode()}}, 7}));

    for (const char* nonsense : {"() => null", "() => ({type: 'go_to_step'})", "() => 'dismiss'"}) {
        define(function, nonsense);
        EXPECT_FALSE(sdk->determineAction(step, meta, {}, 7)) << nonsense;
    }
}

TEST_F(Relay, AnAnswerAdvancesOnceEvenAfterADoubleClick) {
    sdk->updateSurveyResponse(7, answer, true);
    EXPECT_EQ(argumentsOf("nudgeActions.updateSurveyResponse"), (QJsonArray{7, answer.encode()}));
    advanceClock(100ms);
    sdk->updateSurveyResponse(7, answer, true);
    takeCalls();
    advanceClock(199ms);
    EXPECT_THAT(takeCalls(), IsEmpty());
    advanceClock(1s);
    EXPECT_THAT(takeCalls(), ElementsAre(R"(nudgeActions.execNudgeAction(7, {"type":"step_forward"}, {}))"));
}

TEST_F(Relay, APendingAdvanceEndsWhenAnotherStepIsRendered) {
    const Nudge survey = decoded<Nudge>(
        nudgeJson({stepJson(modalJson(), {ratingJson("q", "stars", 5)}), stepJson(modalJson())}, {{"variantId", 7}}));
    QWidget window;
    showAndActivate(window);
    for (const auto& [stepIndex, advances] : {std::pair(0, 1), std::pair(1, 0)}) {
        sdk->updateSurveyResponse(7, answer, true);
        sdk->renderNudge(survey, stepIndex, NudgeTheme::defaultLight(), {});
        advanceClock(1s);
        EXPECT_EQ(takeCalls().filter("step_forward").size(), advances);
    }
}

// Keys typed while the engine is busy reach it as one answer with the latest text, in its place among the other
// calls: another question's answer, a button's action and the shutdown each come between the texts typed before and
// after them.
TEST_F(Relay, TypingReachesTheEngineAsItsLatestTextAndInOrder) {
    const auto typed = [](const QString& text) {
        return SurveyResponse(StringResponse{.blockId = "t", .value = text, .stringResponse = text});
    };
    const auto typeKeys = [&](const QString& text) {
        for (qsizetype length = 1; length <= text.size(); ++length)
            sdk->updateSurveyResponse(7, typed(text.first(length)), false);
    };
    const auto call = [&](const SurveyResponse& answer) {
        return "nudgeActions.updateSurveyResponse(7, " + QJsonDocument(answer.encode()).toJson(QJsonDocument::Compact) +
               ')';
    };
    std::promise<void> engineFree;
    auto freeEngine = qScopeGuard([&] { engineFree.set_value(); });
    sdk->contextManager().performAsync([isFree = engineFree.get_future().share()](JSContext&) { isFree.wait(); });

    typeKeys("abc");
    sdk->updateSurveyResponse(7, answer, false);
    typeKeys("abcde");
    sdk->execNudgeAction(7, DismissAction(), {});
    typeKeys("abcdef");
    sdk->shutdown();
    freeEngine.dismiss();
    engineFree.set_value();

    EXPECT_THAT(takeCalls(), ElementsAre(call(typed("abc")), call(answer), call(typed("abcde")),
                                         R"(nudgeActions.execNudgeAction(7, {"type":"dismiss"}, {}))",
                                         call(typed("abcdef")), "engagement.shutdown()"));
}

// A pasted book costs the log a line of its beginning, and reaches the engine whole.
TEST_F(Relay, ALongAnswerIsTracedInShortAndSentWhole) {
    const QString text = QString(1 << 20, u'x') + "😀end";
    const SurveyResponse answers[] = {
        StringResponse{.blockId = "t", .value = text, .stringResponse = text},
        StringResponse{.blockId = "o", .value = 3, .stringResponse = "Other", .otherText = text},
        StringMultiResponse{.blockId = "m", .value = {1}, .stringResponse = {text}, .otherText = text},
    };
    for (const SurveyResponse& answer : answers) {
        sdk->updateSurveyResponse(7, answer, false);
        EXPECT_EQ(argumentsOf("nudgeActions.updateSurveyResponse"), (QJsonArray{7, answer.encode()}));
    }
    sdk->determineAction(nudge.steps[0], meta, {{"t", answers[0]}}, 7);
    takeCalls();
    const QStringList traces = loggedMessages().filter("KestrelonEngagement.sdk[internal]#");
    EXPECT_EQ(traces.filter(QString("(%1 characters)").arg(text.size())).size(), 3);
    EXPECT_EQ(traces.filter("determineAction(").filter(" characters)").size(), 1);
    for (const QString& line : traces)
        EXPECT_LT(line.size(), 2000) << line.left(300).toStdString();
}

TEST_F(Relay, NothingAdvancesWithoutAnAnswerOrWithoutBeingAsked) {
    sdk->updateSurveyResponse(7, answer, false);
    takeCalls();
    sdk->updateSurveyResponse(7, std::nullopt, true);
    advanceClock(1s);
    EXPECT_THAT(takeCalls(), ElementsAre("nudgeActions.updateSurveyResponse(7, undefined)"));
}

TEST_F(Relay, AShutdownCancelsAPendingAdvance) {
    sdk->updateSurveyResponse(7, answer, true);
    sdk->shutdown();
    takeCalls();
    advanceClock(1s);
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(Relay, StartingAPreviewTakesDownTheMarkerOfThatTooltip) {
    const HostApp host;
    run("globalThis.pinPositioning = {position: async () => ({x: 0, y: 0, placement: 'bottom'})}");
    const auto tooltip =
        decoded<Nudge>(nudgeJson({stepJson(tooltipJson("primaryButton", {{"marker", markerJson("beacon")}}))}));
    sdk->renderNudge(tooltip, 0, NudgeTheme::resolve(themeJson(), std::nullopt, FormFactorType::tooltip), {});
    advanceClock(1s);
    const auto hasMarker = [&] {
        const auto* controller = sdk->windowManager().nudgeViewController(tooltip.variantId);
        return controller && controller->markerView() && !controller->markerView()->isHidden();
    };

    sdk->_startNudgeDebug(tooltip.variantId + 1);
    EXPECT_TRUE(hasMarker());
    sdk->_startNudgeDebug(tooltip.variantId);
    EXPECT_FALSE(hasMarker());
}

TEST_F(Relay, ATestUserGetsABrowseSessionThatEndsWhenTheyAreNoLongerOne) {
    run("onTestUserStateLoaded(false)");
    EXPECT_THAT(takeCalls(), IsEmpty());
    run("onTestUserStateLoaded(true)");
    EXPECT_THAT(takeCalls(), ElementsAre("nudgeActions.startDebugSessionBrowse()"));
    EXPECT_TRUE(sdk->isTestUser());
    run("onTestUserStateLoaded(false)");
    EXPECT_THAT(takeCalls(), ElementsAre("nudgeActions.stopDebugSession()"));
    EXPECT_FALSE(sdk->isTestUser());
}

TEST_F(Relay, RestartingAPreviewClearsAFailedLoad) {
    expectError("Failed to update simulation context");
    run("simulationActions.updateSimulationContext('{}')");
    settle();
    EXPECT_EQ(sdk->simulation().get().loadState, SimulationContextLoadState::failed);
    EXPECT_TRUE(sdk->simulation().get().errorMessage);

    sdk->restartDebugSession();
    sdk->toggleBypassCustomThrottles();
    EXPECT_EQ(sdk->simulation().get(), SimulationState());
    EXPECT_THAT(takeCalls(),
                ElementsAre("nudgeActions.restartDebugSession()", "nudgeActions.toggleBypassCustomThrottles()"));
}

} // namespace
} // namespace kestrelon::test

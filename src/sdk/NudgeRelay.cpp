#include "sdk/KestrelonEngagementImpl.h"

#include "model/SurveyResponse.h"
#include "platform/LoggedUrl.h"
#include "platform/MainQueue.h"
#include "platform/host/Focus.h"
#include "presentation/EngagementWindow.h"
#include "presentation/EngagementWindowManager.h"
#include "sdk/CallTrace.h"
#include "sdk/InAppBrowser.h"
#include "sdk/Snippet.h"
#include "support/JsonReader.h"

namespace kestrelon {
namespace {

bool hasQuestion(const NudgeStep& step, const QString& blockId) {
    return std::ranges::count(step.content, std::optional(blockId), &ContentBlock::uuid) > 0;
}

} // namespace

// From the engine to the screen.

void KestrelonEngagementImpl::renderNudge(const Nudge& nudge, int stepIndex, const NudgeTheme& theme,
                                          const QMap<QString, SurveyResponse>& surveyResponses) {
    if (isReleased_)
        return;
    // After a swipe or a move by the engine, an advance that is still pending would skip the new step.
    const auto advance = autoAdvances_.find(nudge.variantId);
    if (advance != autoAdvances_.end() && !hasQuestion(nudge.steps.value(stepIndex), advance->second.answeredBlockId))
        autoAdvances_.erase(advance);
    windowManager().render(nudge, stepIndex, theme, surveyResponses);
}

void KestrelonEngagementImpl::closeStep(const Nudge& nudge) {
    if (!isReleased_)
        windowManager().dismissNudge(nudge, true);
}

void KestrelonEngagementImpl::closeStepOfDroppedRender(const Nudge& nudge) {
    if (!isReleased_)
        windowManager().dismissNudge(nudge, true, true);
}

bool KestrelonEngagementImpl::presentInAppBrowser(const QUrl& url) {
    if (isReleased_)
        return true;
    inAppBrowser_.cancel();
    inAppBrowser_ = showInAppBrowser(url);
    return bool(inAppBrowser_);
}

// From the screen to the engine.

void KestrelonEngagementImpl::dismissNudge(const Nudge& nudge) {
    traceInternalCall("dismissNudge(nudge=%1)", nudge);
    // Encoded first: `nudge` may belong to the card that is about to go.
    const auto snippet = callSnippet("globalThis.nudgeActions.dismissNudge", nudge);
    windowManager().clearFrameRoutedCard(nudge);
    evaluate(snippet);
}

void KestrelonEngagementImpl::closeNudge(const Nudge& nudge) {
    traceInternalCall("closeNudge(nudge=%1)", nudge);
    evaluate(callSnippet("globalThis.nudgeActions.closeNudge", nudge));
}

// Never waits, not even for room among the host's calls: the engine may be busy sending the next steps, and a drawing
// must not wait for it. One comes at most for each drawing. A host's call that waits for its turn may come after it,
// which is right, for the step was drawn before it.
void KestrelonEngagementImpl::stepViewed(const Nudge& nudge, int stepIndex) {
    if (const auto snippet = callSnippet("globalThis.nudgeActions.stepViewed", nudge.variantId, stepIndex);
        snippet && !isReleased_)
        contextManager_.evaluateAsync(*snippet);
}

void KestrelonEngagementImpl::closeTooltipNudge(const Nudge& nudge) {
    windowManager().closeTooltipNudge(nudge);
}

void KestrelonEngagementImpl::execNudgeAction(qint64 variantId, const std::optional<Action>& action,
                                              const ButtonMeta& meta) {
    traceInternalCall("execNudgeAction(variantId=%1, action=%2, meta=%3)", variantId, action, meta);
    evaluate(callSnippet("globalThis.nudgeActions.execNudgeAction", variantId, literalOr(action, "null"), meta));
}

std::optional<Action> KestrelonEngagementImpl::determineAction(const NudgeStep& step, const ButtonMeta& buttonMeta,
                                                               const QMap<QString, SurveyResponse>& surveyResponses,
                                                               std::optional<qint64> variantId) {
    const Verbatim answers = literalOr(surveyResponses, "{}");
    traceInternalCall("determineAction(step=%1, buttonMeta=%2, surveyResponses=%3, variantId=%4", step, buttonMeta,
                      answers.text, variantId);
    const QString function = "globalThis.nudgeActions.determineAction";
    const auto call = variantId ? callSnippet(function, step, buttonMeta, answers, *variantId)
                                : callSnippet(function, step, buttonMeta, answers);
    const auto decision = call ? evaluateToJson(*call) : std::nullopt;
    try {
        return decision ? std::optional(decodeJson<Action>(*decision)) : std::nullopt;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

void KestrelonEngagementImpl::updateSurveyResponse(qint64 variantId,
                                                   const std::optional<SurveyResponse>& surveyResponse,
                                                   bool shouldAutoAdvance) {
    traceInternalCall("updateSurveyResponse(variantId=%1, surveyResponse=%2, shouldAutoAdvance=%3)", variantId,
                      surveyResponse, shouldAutoAdvance);
    const Verbatim answer = literalOr(surveyResponse, "undefined");
    evaluate(callSnippet("globalThis.nudgeActions.updateSurveyResponse", variantId, answer));
    if (!shouldAutoAdvance || answer.text == u"undefined")
        return;
    // A second click replaces the pending advance. Two of them would skip the next question unanswered.
    const auto stepForward = whileHeld([this, variantId] { execNudgeAction(variantId, StepForwardAction(), {}); });
    autoAdvances_[variantId] = {surveyResponse->blockId(), MainQueue::after(200ms, stepForward)};
}

void KestrelonEngagementImpl::handleLinkTap(qint64 variantId, qint64 stepIndex, const QString& url) {
    const Verbatim json = literalOr(url, "undefined");
    const QString logged = loggedUrl(url);
    traceInternalCall("handleLinkTap(variantId=%1, stepIndex=%2, url=%3", variantId, stepIndex,
                      logged == url ? json.text : literalOr(logged, "undefined").text);
    evaluate(callSnippet("globalThis.nudgeActions.handleLinkTap", variantId, stepIndex, json));
}

void KestrelonEngagementImpl::executeLinkAction(const LinkAction& action, bool forceNewTab) {
    LinkAction logged = action;
    logged.value = loggedUrl(action.value);
    traceInternalCall("executeLinkAction(action=%1, forceNewTab=%2)", logged, forceNewTab);
    evaluate(callSnippet("window.engagement._.services.linkExecutable", Verbatim{"window.engagement._"}, action,
                         forceNewTab));
}

void KestrelonEngagementImpl::dismissKeyboardIfNeeded(QPointF location, QWidget* containerView) {
    traceInternalCall("dismissKeyboardIfNeeded(location=%1, containerView=%2)", location, containerView);
    const auto* overlay = dynamic_cast<EngagementWindow*>(containerView);
    if (overlay && !isInsideTextInput(overlay->hitTest(location.toPoint())))
        resignFirstResponder();
}

} // namespace kestrelon

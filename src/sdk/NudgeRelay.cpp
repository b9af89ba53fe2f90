#include "sdk/KestrelonEngagementImpl.h"

#include "engine/js/JSContext.h"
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

// A trace line shows this much of a long text, and how long the whole is. A log never needs a pasted book.
constexpr qsizetype tracedTextLength = 200;

QString traced(const QString& text) {
    if (text.size() <= tracedTextLength)
        return text;
    // Not between the two halves of a surrogate pair.
    const qsizetype end = text[tracedTextLength - 1].isHighSurrogate() ? tracedTextLength - 1 : tracedTextLength;
    return text.first(end) + QString("\u2026 (%1 characters)").arg(text.size());
}

void trace(std::optional<QString>& text) {
    if (text)
        *text = traced(*text);
}

// The answer with each of its texts cut for the trace, which costs as little as the answer is short.
SurveyResponse traced(const SurveyResponse& answer) {
    return answer.visit([](auto response) -> SurveyResponse {
        if constexpr (requires { response.value.template get<QString>(); }) {
            if (const auto* text = response.value.template get<QString>())
                response.value = traced(*text);
        }
        if constexpr (std::is_same_v<decltype(response.stringResponse), QStringList>) {
            for (QString& label : response.stringResponse)
                label = traced(label);
        } else if constexpr (std::is_same_v<decltype(response.stringResponse), QString>) {
            response.stringResponse = traced(response.stringResponse);
        } else {
            trace(response.stringResponse);
        }
        if constexpr (requires { response.otherText; })
            trace(response.otherText);
        return response;
    });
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

// From the screen to the engine. Each call but a typed answer ends the burst of typing before it: keys typed later
// reach the engine after the call.

// Keys typed while the answer waits for its turn at the engine replace its value, so a burst of typing costs one
// delivery of the latest text, encoded on the engine's thread. The main thread does no encoding, and waits for nothing.
struct KestrelonEngagementImpl::PendingAnswer {
    const qint64 variantId;
    const QString blockId;
    std::mutex mutex;
    // Under the mutex. Taken by the delivery, after which the answer takes no newer value.
    std::optional<SurveyResponse> answer;
};

void KestrelonEngagementImpl::sendAnswer(qint64 variantId, const SurveyResponse& answer) {
    if (pendingAnswer_ && pendingAnswer_->variantId == variantId && pendingAnswer_->blockId == answer.blockId()) {
        const std::lock_guard lock(pendingAnswer_->mutex);
        if (pendingAnswer_->answer) {
            pendingAnswer_->answer = answer;
            return;
        }
    }
    pendingAnswer_ = std::make_shared<PendingAnswer>(variantId, answer.blockId());
    pendingAnswer_->answer = answer;
    // Held until the engine has run the delivery, or dropped it, as for any posted call.
    auto deliver = [pending = pendingAnswer_, slot = takeBacklogSlot()](JSContext& js) {
        std::unique_lock lock(pending->mutex);
        const SurveyResponse latest = *std::exchange(pending->answer, std::nullopt);
        lock.unlock();
        if (const auto snippet =
                callSnippet("globalThis.nudgeActions.updateSurveyResponse", pending->variantId, latest))
            js.evaluateScript(*snippet);
    };
    // Behind whatever is on the queue, as a posted call.
    if (enqueuedCount_ > 0)
        enqueue([this, deliver = std::move(deliver)] { contextManager_.performAsync(deliver); });
    else
        contextManager_.performAsync(std::move(deliver));
}

void KestrelonEngagementImpl::dismissNudge(const Nudge& nudge) {
    traceInternalCall("dismissNudge(nudge=%1)", nudge);
    pendingAnswer_.reset();
    // Encoded first: `nudge` may belong to the card that is about to go.
    const auto snippet = callSnippet("globalThis.nudgeActions.dismissNudge", nudge);
    windowManager().clearFrameRoutedCard(nudge);
    evaluate(snippet);
}

void KestrelonEngagementImpl::closeNudge(const Nudge& nudge) {
    traceInternalCall("closeNudge(nudge=%1)", nudge);
    pendingAnswer_.reset();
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
    pendingAnswer_.reset();
    evaluate(callSnippet("globalThis.nudgeActions.execNudgeAction", variantId, literalOr(action, "null"), meta));
}

std::optional<Action> KestrelonEngagementImpl::determineAction(const NudgeStep& step, const ButtonMeta& buttonMeta,
                                                               const QMap<QString, SurveyResponse>& surveyResponses,
                                                               std::optional<qint64> variantId) {
    pendingAnswer_.reset();
    const Verbatim answers = literalOr(surveyResponses, "{}");
    traceInternalCall("determineAction(step=%1, buttonMeta=%2, surveyResponses=%3, variantId=%4", step, buttonMeta,
                      traced(answers.text), variantId);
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
                      surveyResponse ? std::optional(traced(*surveyResponse)) : std::nullopt, shouldAutoAdvance);
    if (!surveyResponse) {
        pendingAnswer_.reset();
        return evaluate(callSnippet("globalThis.nudgeActions.updateSurveyResponse", variantId, Verbatim{"undefined"}));
    }
    sendAnswer(variantId, *surveyResponse);
    // An answer always has its JSON: it holds no fractions.
    if (!shouldAutoAdvance)
        return;
    // A second click replaces the pending advance. Two of them would skip the next question unanswered.
    const auto stepForward = whileHeld([this, variantId] { execNudgeAction(variantId, StepForwardAction(), {}); });
    autoAdvances_[variantId] = {surveyResponse->blockId(), MainQueue::after(200ms, stepForward)};
}

void KestrelonEngagementImpl::handleLinkTap(qint64 variantId, qint64 stepIndex, const QString& url) {
    pendingAnswer_.reset();
    const Verbatim json = literalOr(url, "undefined");
    const QString logged = loggedUrl(url);
    traceInternalCall("handleLinkTap(variantId=%1, stepIndex=%2, url=%3", variantId, stepIndex,
                      logged == url ? json.text : literalOr(logged, "undefined").text);
    evaluate(callSnippet("globalThis.nudgeActions.handleLinkTap", variantId, stepIndex, json));
}

void KestrelonEngagementImpl::executeLinkAction(const LinkAction& action, bool forceNewTab) {
    pendingAnswer_.reset();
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

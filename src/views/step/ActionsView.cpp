/*
 * Builds a step's buttons and runs what a press leads to. When the body runs, it checks the
 * answers in the `SurveyResponseStore` and gives the result to each button, which turns it into a
 * disabled state, a message and a handler for taps while disabled. A press reads the answers
 * again, asks `NudgeActions` for an action and hands that back to be executed. Whether the buttons
 * can be seen and used depends on the text animation, not on the answers.
 */
#include "views/step/ActionsView.h"

#include "model/SurveyResponseStore.h"
#include "support/Graphemes.h"
#include "surveys/StepEnvironment.h"
#include "targeting/AnchorActionRegistry.h"
#include "theme/NudgeTheme.h"
#include "ui/Stacks.h"
#include "views/NudgeActions.h"
#include "views/blocks/TextAnimationCoordinator.h"
#include "views/step/ButtonView.h"

namespace kestrelon {

namespace {

// What the answers so far mean for the buttons.
struct Validation {
    bool isTooLong = false;
    bool isIncomplete = false;
    std::optional<QString> message = {};
};

// The length check covers all answers in the store, the completeness check only the questions that
// this step requires.
Validation validate(const NudgeStep& step, const SurveyResponseStore& store) {
    return {.isTooLong = hasOverlongTextAnswer(store.responses.get()),
            .isIncomplete = !store.requiredUnansweredBlockIds(step.requiredSurveyBlockIds()).isEmpty(),
            .message = step.validationMessage(store)};
}

// The texts of an answer that the length limit applies to. A missing text becomes an empty string,
// and a response of any other kind gives no texts at all.
QStringList textsOf(const SurveyResponse& response) {
    if (const auto* multiple = response.get<StringMultiResponse>())
        return multiple->stringResponse + QStringList{multiple->otherText.value_or(QString())};
    if (const auto* single = response.get<StringResponse>()) {
        const QString* typed = single->value.get<QString>();
        return {typed ? *typed : QString(), single->stringResponse, single->otherText.value_or(QString())};
    }
    return {};
}

bool isOverlong(const QString& text) {
    // Exactly `maxAnswerLength` graphemes are still allowed.
    return hasMoreGraphemesThan(text, maxAnswerLength);
}

std::vector<ButtonBlock> primaryButtonsFirst(const NudgeStep& step) {
    std::vector<ButtonBlock> buttons;
    for (const ContentBlock& block : step.content)
        if (const auto* button = block.get<ButtonBlock>())
            buttons.push_back(*button);
    // The partition is stable, so buttons keep the step's order within each group: secondary A,
    // primary B, primary C becomes B, C, A.
    std::stable_partition(buttons.begin(), buttons.end(),
                          [](const ButtonBlock& button) { return button.meta.buttonType == ButtonType::primary; });
    return buttons;
}

// The engine chooses the action, then runs it. A click that the host handles itself only moves the nudge on.
void press(NudgeActions& engagement, const ButtonMeta& meta, const Environment& env) {
    const qint64 variantId = env.get<NudgeKey>().variantId;
    // Read at the time of the press, so answers given after the button was built count too.
    const SurveyResponses responses = env.object<SurveyResponseStore>()->responses.peek();
    std::optional<Action> action = engagement.determineAction(env.get<NudgeStepKey>(), meta, responses, variantId);
    const ClickAction* click = action ? action->get<ClickAction>() : nullptr;
    // `click` points into `action`, so it must not be used once `action` has been assigned. If
    // `trigger` returns false, the click goes to the engine as it was chosen.
    if (click && AnchorActionRegistry::shared().trigger(click->value))
        action = StepForwardAction{};
    engagement.execNudgeAction(variantId, action, meta);
}

// Works the set out afresh and replaces the old one, so a question answered since the last tap
// loses its highlight.
void highlightUnanswered(const Environment& env) {
    const auto store = env.object<SurveyResponseStore>();
    const QStringList unanswered = store->requiredUnansweredBlockIds(env.get<NudgeStepKey>().requiredSurveyBlockIds());
    store->highlightedBlockIds.set({unanswered.begin(), unanswered.end()});
}

View buttonView(NudgeActions& engagement, const ButtonBlock& button, const Validation& validation, bool isRevealed,
                const Environment& env) {
    const bool needsAnswers = !button.isSnooze() && !button.isStepBack();
    const bool isTooLong = needsAnswers && validation.isTooLong;
    const bool isBlocked = needsAnswers && validation.isIncomplete;
    // With a required answer missing, a "Next" button is disabled, carries the message and
    // highlights the open questions on a tap, while a "Back" button stays enabled. An overlong
    // answer removes the message, and without one `ButtonView` puts no tap catcher over the
    // button.
    return ButtonView{.title = button.meta.label,
                      .disabled = isTooLong || isBlocked || !isRevealed,
                      .buttonType = button.meta.buttonType.value_or(ButtonType::primary),
                      .validationMessage = isTooLong ? std::nullopt : validation.message,
                      .onDisabledValidationTap = isBlocked ? Callback([env] { highlightUnanswered(env); }) : nullptr,
                      .onTap = [&engagement, meta = button.meta, env] { press(engagement, meta, env); }};
}

// The theme's gaps are used only if it has a `paddingV2`. Even then an empty column gets no top
// padding, so a step without buttons leaves no gap.
View column(const Views& buttons, const NudgeTheme& theme) {
    const bool usesGaps = theme.paddingV2.has_value();
    return VStack({.spacing = usesGaps ? theme.gaps : defaultSpacing}, buttons)
        .padding(Edge::top, usesGaps && !buttons.empty() ? theme.gaps : 0);
}

} // namespace

View ActionsView::body(const Environment& env) const {
    const NudgeStep& step = env.get<NudgeStepKey>();
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    // False until the view appears, so the buttons of an animated step start hidden even if the
    // coordinator already reports its animations as complete. A step without text animation asks
    // neither.
    const Binding<bool> hasAppeared = env.state(false);
    const bool buttonsVisible = !step.formFactor.textAnimation() ||
                                (*hasAppeared && env.object<TextAnimationCoordinator>()->areAnimationsComplete.get());
    // The default has both flags off and no message, so the answers then hold no button back.
    const Validation validation =
        applySurveyValidation ? validate(step, *env.object<SurveyResponseStore>()) : Validation{};

    Views buttons;
    for (const ButtonBlock& button : primaryButtonsFirst(step))
        buttons.push_back(buttonView(engagement, button, validation, buttonsVisible, env));

    // Hidden buttons stay in the view tree, so taps have to be turned off along with the opacity.
    // Only the change to visible has an animation.
    return (stackActionsHorizontally ? HStack({.spacing = theme.gaps}, buttons) : column(buttons, theme))
        .opacity(buttonsVisible ? 1 : 0)
        .allowsHitTesting(buttonsVisible)
        .animation(buttonsVisible ? std::optional(Animation::easeIn(0.3)) : std::nullopt, buttonsVisible)
        .onAppear([hasAppeared] { hasAppeared.set(true); });
}

bool hasOverlongTextAnswer(const SurveyResponses& responses) {
    return std::any_of(responses.begin(), responses.end(), [](const SurveyResponse& response) {
        const QStringList texts = textsOf(response);
        return std::any_of(texts.begin(), texts.end(), isOverlong);
    });
}

} // namespace kestrelon

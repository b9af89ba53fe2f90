#include "surveys/TextInput.h"

#include "model/SurveyResponse.h"
#include "platform/MainQueue.h"
#include "support/Graphemes.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "surveys/SurveyStyle.h"
#include "theme/Colors.h"

namespace kestrelon {

namespace {

// Long enough for the editing layout to settle.
constexpr Seconds focusDelay{0.15};

// One input's part in the nudge's keyboard editing.
struct FocusProtocol {
    std::shared_ptr<NudgeKeyboardEditingState> state;
    Binding<bool> isFocused;
    QString blockId;
    bool isInCard;
    bool endsEditingOnFocusLoss;
    // The view's one delayed step, which ends with the view.
    std::weak_ptr<Subscription> pending;
    FocusContinuationKey::Value continueFocus;

    void handleFocusChange(bool hasFocus) const {
        // A card lies in the host's own layout and has no editing layout.
        if (hasFocus && !isInCard)
            state->textInputFocusChanged(true, blockId);
        if (!endsEditingOnFocusLoss || !state->isEditingMode.peek())
            return;
        // The other questions are still in sight, and editing moves on to them with the focus.
        if (hasFocus)
            state->focusedBlockId.set(blockId);
        else
            afterDelay(&FocusProtocol::endEditingIfUnfocused);
    }

    // Alone with "Done" in the editing layout, the input would keep Tab between the two of them, or let it leave the
    // nudge. Going past either end leaves editing instead, and the focus goes on from the input's place among the
    // step's controls.
    void handleTab(bool hasFocus, bool isForward, bool passesEnd) const {
        if (!passesEnd || hasFocus == isForward || isInCard || endsEditingOnFocusLoss || !isEdited())
            return;
        continueFocus(textInputIdentifier(blockId), isForward, false);
        state->leaveEditingMode();
    }

    void handleAppearance() const {
        // A hardware keyboard does not wait for the layout: keys typed during the delay would go to the host.
        takeFocusIfEdited();
        restoreFocusIfNeeded();
    }

    void restoreFocusIfNeeded() const {
        if (isEdited() && !endsEditingOnFocusLoss)
            afterDelay(&FocusProtocol::takeFocusIfEdited);
    }

    bool isEdited() const {
        return state->isEditingMode.peek() && state->focusedBlockId.peek().value_or(blockId) == blockId;
    }

    void takeFocusIfEdited() const {
        if (isEdited())
            isFocused.set(true);
    }

    void endEditingIfUnfocused() const {
        if (isEdited() && !*isFocused)
            state->leaveEditingMode();
    }

    void afterDelay(void (FocusProtocol::*step)() const) const {
        if (const auto slot = pending.lock())
            *slot = MainQueue::after(focusDelay, [self = *this, step] { (self.*step)(); });
    }
};

View TextArea(EditorOptions options, const NudgeTheme& theme, bool isEditing) {
    const QString text = *options.text;
    if (const qsizetype limit = truncatedPrefix(text, maxAnswerLength).size(); limit < text.size())
        options.highlightFrom = static_cast<int>(limit);
    options.highlightColor = withOpacity(theme.contentErrorColor, 0.3);
    return TextEditor(options).frame({
        .minHeight = isEditing ? 48 : 150,
        .maxHeight = isEditing ? infinity : 300,
        .alignment = Alignment::topLeading,
    });
}

} // namespace

View TextInput::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const FormControlTheme& control = isMultiline ? theme.textarea : theme.input;
    const Binding<bool> isFocused = env.state(false);
    const FocusProtocol focus{
        .state = env.object<NudgeKeyboardEditingState>(),
        .isFocused = isFocused,
        .blockId = blockId,
        .isInCard = env.get<NudgeStepKey>().formFactor.is<CardFormFactor>(),
        .endsEditingOnFocusLoss = env.get<EndsEditingOnFocusLossKey>(),
        .pending = env.stateObject([] { return std::make_shared<Subscription>(); }),
        .continueFocus = env.get<FocusContinuationKey>(),
    };
    const EditorOptions options{
        .text = text,
        .prompt = prompt,
        .promptColor = control.placeholderColor.value_or(Qt::gray),
        .padding = control.padding,
        .isFocused = isFocused,
        .onTabFocusChange = [focus](bool hasFocus, bool isForward,
                                    bool passesEnd) { focus.handleTab(hasFocus, isForward, passesEnd); },
        .onSubmit = [isFocused] { isFocused.set(false); },
    };
    const QColor border = borderColor(env, *isFocused ? theme.accentColor : control.borderColor);

    return (isMultiline ? TextArea(options, theme, isEditingMode(env)) : TextField(options))
        .font(resolveFont(theme.fontFamily, theme.fontWeightMedium, theme.fontSizeBase))
        .foregroundColor(control.contentColor)
        .tint(theme.accentColor)
        .with(controlBox, control, control.backgroundColor, border)
        .animation(Animation::easeInOut(0.2), *isFocused)
        .onChange(*isFocused, [focus](bool hasFocus) { focus.handleFocusChange(hasFocus); })
        .onChange(focus.state->focusRestoreTrigger.get(), [focus](int) { focus.restoreFocusIfNeeded(); })
        .onAppear([focus] { focus.handleAppearance(); })
        .accessibilityIdentifier(textInputIdentifier(blockId));
}

QString textInputIdentifier(const QString& blockId) {
    return "surveyInput_" + blockId;
}

} // namespace kestrelon

/*
 * Shows survey blocks in a test window and records the answers that the response store publishes.
 * The constructor fills the store from the setup, decodes step and theme, and hands them to the
 * views together with the store and the keyboard state. Clicks and keys sent through ViewHarness
 * then change the store, whose observer appends each encoded answer to sent. Tests read sent and
 * the accessibility elements, or use the store and the keyboard state directly.
 */
#pragma once

#include "harness/Harness.h"
#include "harness/NudgeFixtures.h"
#include "harness/ViewHarness.h"
#include "model/SurveyResponseStore.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "surveys/SurveyBlockView.h"
#include "theme/ThemeModifiers.h"

namespace kestrelon::test {

struct SurveySetup {
    QJsonObject formFactor = modalJson();
    QJsonObject theme = themeJson();
    // The answers that come with the render.
    QString responses = "{}";
    // Like the classic layout, builds the questions anew when editing begins or ends.
    bool rebuildsForEditing = false;
    // Reaches the views as EndsEditingOnFocusLossKey.
    bool endsEditingOnFocusLoss = false;
};

// Questions in a window as wide as a modal, and a record of the answers that would reach the engine.
class SurveyScreen : public ViewHarness {
public:
    explicit SurveyScreen(const QList<QJsonObject>& blocks, const SurveySetup& setup = {})
        : ViewHarness({}, {360, 844}),
          store(std::make_shared<SurveyResponseStore>(decodeSurveyResponses(json(setup.responses).toObject()))),
          recorder_(store->lastUpdatedResponse.observe([this](const auto& answer) { sent << answer->encode(); })) {
        const auto step = decoded<NudgeStep>(stepJson(setup.formFactor, blocks));
        // The theme depends on the form factor, so the step has to be decoded first.
        const auto theme = NudgeTheme::resolve(setup.theme, std::nullopt, step.formFactor.type());
        // The body runs again after the constructor has returned, so it holds copies of the step,
        // the setup and the keyboard pointer.
        const View questions = Body([step, setup, keyboard = keyboard](const Environment&) {
            const View rows = ForEach(step.content, [](const ContentBlock& block) { return SurveyBlockView{block}; });
            const bool isRebuilt = setup.rebuildsForEditing && keyboard->isEditingMode.get();
            // A changed id makes the rows count as new views, so they are built afresh whenever
            // the editing begins or ends. Without rebuildsForEditing the id stays "standard" and
            // the rows keep their state.
            return VStack({VStack({.spacing = 16}, {rows}).id(isRebuilt ? "editing" : "standard")});
        });
        setView(questions.padding(theme.padding)
                    .frame({.minHeight = 0, .maxHeight = infinity, .alignment = Alignment::top})
                    .background(theme.backgroundPrimaryColor)
                    .with(NudgeStepModifier, step, 0)
                    .with(NudgeThemeModifier, theme)
                    .environment<EndsEditingOnFocusLossKey>(setup.endsEditingOnFocusLoss)
                    .environmentObject(store)
                    .environmentObject(keyboard));
        test::settle();
    }

    QJsonValue lastAnswer() const {
        // Pending updates run first, so the click just made is included. Without any answer the
        // result is a null value.
        test::settle();
        return sent.isEmpty() ? QJsonValue() : sent.last();
    }

    // The labels follow the order of elements(), not that of the clicks.
    QStringList checkedLabels() const {
        QStringList checked;
        for (const AccessibilityElement& element : elements()) {
            if (element.isChecked == true)
                checked << element.label;
        }
        return checked;
    }

    AccessibilityElement input(size_t index = 0) const { return elements(AccessibilityRole::textField).at(index); }
    void clickInput(size_t index = 0) const { click(input(index).frame.center()); }

    // The colour of the border in the middle of the frame's top edge, for a box on a white page.
    QColor borderAt(const QRectF& frame) const {
        const QImage image = screenshot();
        QColor darkest = Qt::white;
        // The edge may lie between two pixels, so three rows around it are read and the darkest
        // colour wins, which on a white page is the border. If all three are white, the result is
        // white.
        for (const int dy : {-1, 0, 1}) {
            const QColor color = image.pixelColor(QPointF(frame.center().x(), frame.top() + dy).toPoint());
            darkest = color.lightness() < darkest.lightness() ? color : darkest;
        }
        return darkest;
    }

    const std::shared_ptr<SurveyResponseStore> store;
    const std::shared_ptr<NudgeKeyboardEditingState> keyboard = std::make_shared<NudgeKeyboardEditingState>();
    QList<QJsonObject> sent;

private:
    // Has to stay the last member: it observes the store and writes to sent, so both must be built
    // before it and destroyed after it.
    Subscription recorder_;
};

} // namespace kestrelon::test

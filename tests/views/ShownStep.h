#pragma once

#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"
#include "harness/RecordedActions.h"
#include "harness/ViewHarness.h"
#include "model/SurveyResponseStore.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "theme/NudgeTheme.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon::test {

struct StepOptions {
    // Keys of the nudge, which has three such steps, and variables of its theme.
    QJsonObject nudge = {};
    QJsonObject variables = {};
    QString mode = "lightMode";
    QSize window = {390, 844};
    // Of anything but a banner, which is as wide as the window.
    double width = 360;
};

// What a step's host puts into the environment.
struct StepSurroundings {
    RecordedActions actions;
    std::shared_ptr<SurveyResponseStore> store = std::make_shared<SurveyResponseStore>();
    std::shared_ptr<TextAnimationCoordinator> typing = std::make_shared<TextAnimationCoordinator>();
    std::shared_ptr<NudgeKeyboardEditingState> editing = std::make_shared<NudgeKeyboardEditingState>();
};

// The second step of a nudge in the top left corner of a grey window. A carousel's page fills the window's height.
class ShownStep : public StepSurroundings, public ViewHarness {
public:
    explicit ShownStep(const QJsonObject& step, const StepOptions& options = {});

    QRectF card() const { return frame("nudgeView"); }
    QRectF button(const QString& title) const { return frame("nudgeButton_" + title); }
    // Waits until the picture of `ImageServer` is there and has faded in.
    QRect picture() const;

private:
    View rootView(const QJsonObject& step, const StepOptions& options);
};

// Serves a plain picture twice as wide as high.
class ImageServer : public LoopbackServer {
public:
    static constexpr QColor color{0, 200, 100};

    ImageServer();

    QJsonObject block(const QJsonObject& extra = {}) const { return imageJson(url("/picture").toString(), extra); }
};

} // namespace kestrelon::test

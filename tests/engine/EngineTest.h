#pragma once

#include "engine/ContextManager.h"
#include "engine/EngineDelegate.h"
#include "harness/Harness.h"
#include "model/SimulationContext.h"
#include "model/SurveyResponse.h"
#include "theme/NudgeTheme.h"

namespace kestrelon::test {

// Stands where the facade does, and writes down what the engine asks for.
struct RecordingDelegate final : EngineDelegate {
    struct Render {
        Nudge nudge;
        int stepIndex;
        NudgeTheme theme;
        SurveyResponses answers;
    };

    void testUserStateLoaded(bool isTestUser) override { onTestUserState(isTestUser); }
    Router router() const override { return hostRouter; }
    void renderNudge(const Nudge& nudge, int stepIndex, const NudgeTheme& theme,
                     const SurveyResponses& answers) override;
    void closeStep(const Nudge& nudge) override { record("close " + nudge.flagKey); }
    bool presentInAppBrowser(const QUrl& url) override;
    void showDebugToolbar() override { record("show toolbar"); }
    void hideDebugToolbar() override { record("hide toolbar"); }
    void updateSimulationContext(const std::optional<SimulationContext>& context,
                                 const std::optional<QString>& errorMessage) override;

    // Fails the test off the main thread.
    void record(const QString& call);

    std::function<void(bool)> onTestUserState = [](bool) {};
    Router hostRouter;
    bool hasInAppBrowser = true;

    QStringList calls;
    QList<Render> renders;
    std::optional<SimulationContext> simulationContext;
    std::optional<QString> simulationError;
};

// A started host. Its bundle keeps the arguments of `init` in `initArguments`, offers a list named `seen`, and has
// `native(name, args)`, a promise of the reply to an asynchronous call.
class EngineTest : public testing::Test {
protected:
    struct Case {
        QString script;
        QString expected;
    };

    static const QString bundleSource;

    void SetUp() override { start(); }

    // Replaces the host.
    void start(const ContextManager::Setup& setup = {{"api-key"}}, const QString& source = bundleSource);

    // The script's value as text, or "<thrown>".
    QString eval(const QString& script);
    void expectAll(const std::vector<Case>& cases);
    // The text of the promise's value, or the description of its failure.
    QString await(const QString& script);
    // The reply to an asynchronous call.
    QJsonObject callNative(const QString& name, const QJsonObject& args = {});

    std::shared_ptr<RecordingDelegate> sdk = std::make_shared<RecordingDelegate>();
    std::unique_ptr<ContextManager> host;
};

// A script's string literal that holds the value's JSON text.
QString jsonArgument(const QJsonValue& value);

} // namespace kestrelon::test

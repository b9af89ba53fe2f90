#include "EngineTest.h"

#include "harness/ScopedBundle.h"
#include "platform/MainQueue.h"
#include "support/JsonText.h"

namespace kestrelon::test {

void RecordingDelegate::renderNudge(const Nudge& nudge, int stepIndex, const NudgeTheme& theme,
                                    const SurveyResponses& answers) {
    record("render " + nudge.flagKey);
    renders.append({nudge, stepIndex, theme, answers});
}

bool RecordingDelegate::presentInAppBrowser(const QUrl& url) {
    record("browse " + url.toString());
    return hasInAppBrowser;
}

void RecordingDelegate::updateSimulationContext(const std::optional<SimulationContext>& context,
                                                const std::optional<QString>& errorMessage) {
    record("simulate");
    simulationContext = context;
    simulationError = errorMessage;
}

void RecordingDelegate::record(const QString& call) {
    EXPECT_TRUE(MainQueue::isCurrent()) << call.toStdString();
    calls.append(call);
}

const QString EngineTest::bundleSource = R"(
    const platform = __QV_PLATFORM__;
    const waiting = new Map();
    globalThis.window = globalThis;
    window.seen = [];
    window.engagement = { init: (...given) => { window.initArguments = [platform, ...given]; } };
    window.onNativeMessage = (reply) => waiting.get(reply.id)(reply);
    window.native = (name, args) => new Promise((resolve) => {
        const id = `call "${waiting.size}"`;
        waiting.set(id, resolve);
        callNativeFunction(name, id, JSON.stringify(args));
    });
)";

void EngineTest::start(const ContextManager::Setup& setup, const QString& source) {
    const ScopedBundle bundle(source);
    host = std::make_unique<ContextManager>();
    host->start(setup, sdk);
}

QString EngineTest::eval(const QString& script) {
    return host->evaluateToString(script).value_or("<thrown>");
}

void EngineTest::expectAll(const std::vector<Case>& cases) {
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(eval(script), expected) << script.toStdString();
}

QString EngineTest::await(const QString& script) {
    const auto outcome = std::make_shared<std::optional<QString>>();
    host->evalPromise(script, [outcome](const ContextManager::PromiseResult& result) {
        const auto* value = std::get_if<JSValue>(&result);
        const auto text = value ? value->toString() : std::get<KestrelonEngagementError>(result).description();
        MainQueue::post([outcome, text] { *outcome = text; });
    });
    return waitUntil([&] { return outcome->has_value(); }) ? **outcome : "<unsettled>";
}

QJsonObject EngineTest::callNative(const QString& name, const QJsonObject& args) {
    return json(await("native('" + name + "', " + *toJSONString(args) + ").then(JSON.stringify)")).toObject();
}

QString jsonArgument(const QJsonValue& value) {
    return *toJSONString(*toJSONString(value));
}

} // namespace kestrelon::test

/*
 * Turns the JSON text a script passes into a simulation context and hands it to the delegate.
 * Success and failure both end in the same delegate call, which carries either a context or an
 * error message. The script itself gets back only whether the text was accepted.
 */
#include "engine/bridges/SimulationBridge.h"

#include "engine/bridges/DelegateCalls.h"
#include "model/SimulationContext.h"
#include "support/JsonReader.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

SimulationBridge::SimulationBridge(JSContext& context, std::weak_ptr<EngineDelegate> delegate)
    : NativeBridge(context, "simulationActions"), delegate_(std::move(delegate)) {
    addFunction({"updateSimulationContext", 1, std::bind_front(&SimulationBridge::updateSimulationContext, this)});
}

bool SimulationBridge::updateSimulationContext(const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text)
        return fail("Failed to update simulation context, unable to parse context JSON");
    try {
        const QJsonValue json = parseJson(*text);
        // `[]` gives nullopt, while `{}` goes to the reader; a DecodingError on the way ends in
        // fail(). The lambda below copies the result, because it may outlive this call.
        const auto context = json.isArray() ? std::nullopt : std::optional(JsonReader(json).as<SimulationContext>());
        postToDelegate(delegate_, [context](EngineDelegate& sdk) { sdk.updateSimulationContext(context, {}); });
        return true;
    } catch (const DecodingError& error) {
        return fail("Failed to update simulation context: " + error.reason + "; details: " + error.description());
    }
}

bool SimulationBridge::fail(const QString& message) {
    logger()->error(message);
    postToDelegate(delegate_, [message](EngineDelegate& sdk) { sdk.updateSimulationContext({}, message); });
    return false;
}

} // namespace kestrelon

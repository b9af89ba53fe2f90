#pragma once

#include "engine/bridges/NativeBridge.h"

namespace kestrelon {

class EngineDelegate;

// `simulationActions.updateSimulationContext(contextJSON)`: the engine's verdict on the nudge under preview, for the
// debug tools. An array clears the context.
class SimulationBridge final : public NativeBridge {
public:
    SimulationBridge(JSContext& context, std::weak_ptr<EngineDelegate> delegate);

private:
    bool updateSimulationContext(const JSArguments& arguments);
    bool fail(const QString& message);

    const std::weak_ptr<EngineDelegate> delegate_;
};

} // namespace kestrelon

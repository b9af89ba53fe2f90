#pragma once

#include "engine/bridges/NativeBridge.h"

namespace kestrelon {

class EngineDelegate;

// `nudgeServices`: how the engine shows and closes steps, acts on the host, and asks about the device. Requests are
// checked here and carried out from the main queue, so `true` only says that one was accepted.
class NudgeServicesBridge final : public NativeBridge {
public:
    NudgeServicesBridge(JSContext& context, const std::weak_ptr<EngineDelegate>& delegate);
};

} // namespace kestrelon

#pragma once

#include "engine/bridges/NativeBridge.h"

namespace kestrelon {

class EngineDelegate;

// `base64Encode`, `base64Decode`, `onTestUserStateLoaded` and `getRandomBase64`.
std::vector<NativeBridgeHandler> globalFunctions(const std::weak_ptr<EngineDelegate>& delegate);

} // namespace kestrelon

#pragma once

#include "engine/js/JSFunction.h"

namespace kestrelon {

class EngineDelegate;

// `nudgeServices.linkExecutable(actionJSON, forceNewTab)`: hands a link to the host's router, the in-app browser or the
// system. Answers whether it was dispatched.
ConvertibleWithJavascript linkExecutable(const std::weak_ptr<EngineDelegate>& delegate, const JSArguments& arguments);

} // namespace kestrelon

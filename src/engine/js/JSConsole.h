#pragma once

namespace kestrelon {

class JSContext;

namespace JSConsole {

// Defines `format` and a `console` that writes to the SDK's logger.
void setup(JSContext& context);

} // namespace JSConsole
} // namespace kestrelon

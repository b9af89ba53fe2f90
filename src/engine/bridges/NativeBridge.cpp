/*
 * Installs native functions as properties of the global object or of one named object on it. The
 * target is looked up anew for each function added, and a handler without a block is skipped.
 */
#include "engine/bridges/NativeBridge.h"

#include "engine/js/JSContext.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {

NativeBridge::NativeBridge(JSContext& context, std::optional<QString> objectKey)
    : context_(context), objectKey_(std::move(objectKey)) {}

void NativeBridge::addFunction(const NativeBridgeHandler& handler) {
    if (const auto object = target(); object && handler.block)
        object->setProperty(handler.name, JSFunction(context_, handler.name, handler.argc, handler.block));
}

std::optional<JSValue> NativeBridge::target() {
    JSValue global = context_.globalObject();
    if (!objectKey_)
        return global;
    // Made only when absent, so bridges with the same key share one object and keep each other's
    // functions.
    if (!context_.hasGlobalProperty(*objectKey_))
        global.setProperty(*objectKey_, context_.makeObject());
    return global.property(*objectKey_);
}

ConvertibleWithJavascript failWith(const QString& message, ConvertibleWithJavascript answer) {
    logger()->error(message);
    return answer;
}

} // namespace kestrelon

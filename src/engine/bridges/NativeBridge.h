#pragma once

#include "engine/js/JSFunction.h"

namespace kestrelon {

// One native function as the engine sees it. It answers at once, never throws and never waits for the main thread.
struct NativeBridgeHandler {
    QString name;
    int argc = 0;
    JSFunction::Block block;
};

// A group of native functions: on the global object, or on one object under `objectKey`. Engine thread only.
class NativeBridge {
public:
    explicit NativeBridge(JSContext& context, std::optional<QString> objectKey = std::nullopt);
    virtual ~NativeBridge() = default;
    Q_DISABLE_COPY_MOVE(NativeBridge)

    // Replaces an earlier function of the same name. An object that already stands under the key is added to.
    void addFunction(const NativeBridgeHandler& handler);

private:
    std::optional<JSValue> target();

    JSContext& context_;
    const std::optional<QString> objectKey_;
};

// Logs the error and gives back the neutral answer.
ConvertibleWithJavascript failWith(const QString& message, ConvertibleWithJavascript answer);

} // namespace kestrelon

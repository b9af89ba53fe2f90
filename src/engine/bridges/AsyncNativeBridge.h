#pragma once

#include "engine/bridges/NativeBridge.h"

#include <kestrelon/KestrelonEngagementError.h>

#include <QJsonObject>

#include <map>

namespace kestrelon {

class EngineThread;

// The engine's `callNativeFunction(name, id, argumentsJSON)`: the named handler runs off the engine thread, and its
// outcome comes back as `onNativeMessage({id, data, error})`.
namespace AsyncNativeBridge {

// Text that is already UTF-8, as a large answer from the network is: it reaches the engine without a copy as UTF-16.
struct Utf8Text {
    QByteArray bytes;
};

// A large answer that the engine only hands on to native code, such as a nudge file: it gets a small holder of both
// parts (JSContext::makeHolder) in place of the text, and its heap never holds the body. `head` is the JSON text of an
// object, the answer without its body.
struct NativeBody {
    QByteArray head;
    QByteArray body;
};

using Result = std::variant<QString, Utf8Text, NativeBody, KestrelonEngagementError>;
using Completion = std::function<void(Result)>;

class Handler {
public:
    virtual ~Handler() = default;

    // Called on the background queue. Completes once, from any thread, or throws in place of completing.
    virtual void handle(const QJsonObject& args, const Completion& completion) = 0;
};

using Handlers = std::map<QString, std::shared_ptr<Handler>>;

// The function owns the handlers. Replies that come after the engine has gone are dropped.
NativeBridgeHandler make(std::weak_ptr<EngineThread> engine, Handlers handlers);

} // namespace AsyncNativeBridge
} // namespace kestrelon

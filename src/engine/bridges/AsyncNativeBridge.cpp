#include "engine/bridges/AsyncNativeBridge.h"

#include "engine/EngineThread.h"
#include "engine/js/JSContext.h"
#include "platform/FreedMemory.h"
#include "platform/LoggedUrl.h"

#include <kestrelon/KestrelonLogger.h>

#include <QJsonDocument>

namespace kestrelon::AsyncNativeBridge {
namespace {

using Kind = KestrelonEngagementError::Kind;

// Taking a reply is the engine's work that grows with the reply: making its text, and the reading that the handler of
// the reply does at once. A large nudge file is read later in pieces of its own (NudgeFile.h), but a smaller one, and
// any other reply, is parsed as JSON there at about 25 ns for each character on an ordinary machine, which cannot be
// broken off and resumed. The piece that takes a reply gets this much time for each character (or byte of UTF-8) on
// top of the limit, a few times what that needs, so that a busy machine still loads any file that the network accepts,
// and the time stays bounded by the reply's size. A reply of ordinary size adds well under a millisecond.
constexpr std::chrono::nanoseconds allowancePerCharacter{64};
// A large nudge file becomes objects of the engine that take more than its size, on top of its text while it is read:
// a collection of cycles on the way would walk all of them, and find nothing to free. From a MiB on, a reply puts the
// engine's next collection off by this much for each character.
constexpr std::size_t growthPerCharacter = 3;
constexpr qsizetype smallestGrowth = qsizetype{1} << 20;

using Data = std::variant<QString, Utf8Text, NativeBody>;

struct Reply {
    QString id;
    Data data;
    QString error;
};

// The text that the engine reads as the reply arrives.
qsizetype textSizeOf(const Data& data) {
    if (const auto* utf8 = std::get_if<Utf8Text>(&data))
        return utf8->bytes.size();
    if (const auto* native = std::get_if<NativeBody>(&data))
        return native->head.size();
    return std::get<QString>(data).size();
}

// What the reply is likely to add to the engine, read now or later.
qsizetype sizeOf(const Data& data) {
    const auto* native = std::get_if<NativeBody>(&data);
    return native ? native->body.size() : textSizeOf(data);
}

JSValue toJSValue(JSContext& js, Data& data) {
    if (auto* utf8 = std::get_if<Utf8Text>(&data))
        return js.stringFromUtf8(std::exchange(utf8->bytes, {}));
    if (auto* native = std::get_if<NativeBody>(&data))
        return js.makeHolder(std::exchange(*native, {}));
    return js.toJSValue(std::exchange(std::get<QString>(data), {}));
}

// The reply goes to the engine as values, not as a script to parse: a large body is then neither escaped again nor
// read twice. Our copy of its text goes before the engine reads it.
void deliver(JSContext& js, Reply reply) {
    js.allowLonger(allowancePerCharacter * (textSizeOf(reply.data) + reply.error.size()));
    if (sizeOf(reply.data) >= smallestGrowth)
        js.expectGrowth(growthPerCharacter * std::size_t(sizeOf(reply.data)));
    const auto receiver = js.globalObject().property("onNativeMessage");
    if (!receiver || !receiver->isFunction())
        return logger()->error("The engine has no function onNativeMessage to take the reply to a native call");
    const qsizetype size = sizeOf(reply.data);
    {
        const JSValue message = js.makeObject();
        message.setProperty("id", js.toJSValue(std::exchange(reply.id, {})));
        message.setProperty("data", toJSValue(js, reply.data));
        message.setProperty("error", js.toJSValue(std::exchange(reply.error, {})));
        if (const auto exception = js.callWithError(*receiver, {message}).exception)
            logger()->error(*exception);
    }
    // The reply's text and what reading it at once took are gone with the message.
    if (size >= smallestHandedBack)
        handBackFreedMemory();
}

// The way back to one call. Any thread.
struct Caller {
    // Takes the result, so that a large body goes to the engine as the one copy that the handler made.
    void reply(Result result) const {
        const auto* error = std::get_if<KestrelonEngagementError>(&result);
        Reply message{.id = id, .data = QString(), .error = error ? error->description() : QString()};
        if (auto* text = std::get_if<QString>(&result))
            message.data = std::move(*text);
        else if (auto* utf8 = std::get_if<Utf8Text>(&result))
            message.data = std::move(*utf8);
        else if (auto* native = std::get_if<NativeBody>(&result))
            message.data = std::move(*native);
        if (const auto thread = engine.lock())
            thread->performAsync(
                [message = std::move(message)](JSContext& js) mutable { deliver(js, std::move(message)); });
    }

    void sendReply(Result result) const {
        if (const auto* error = std::get_if<KestrelonEngagementError>(&result))
            logger()->error(error->description());
        reply(std::move(result));
    }

    std::weak_ptr<EngineThread> engine;
    QString id;
};

void run(Handler& handler, const QJsonObject& args, const Caller& caller) {
    try {
        handler.handle(args, std::bind_front(&Caller::sendReply, caller));
    } catch (const KestrelonEngagementError& error) {
        caller.sendReply(error);
    } catch (const std::exception& error) {
        caller.sendReply(KestrelonEngagementError(Kind::unknown, QString::fromUtf8(error.what())));
    }
}

void handleCall(const Handlers& handlers, const QString& name, const QJsonObject& args, const Caller& caller) {
    const auto entry = handlers.find(name);
    if (entry == handlers.end()) {
        logger()->error("No handler registered for function: " + name);
        return caller.reply(KestrelonEngagementError(Kind::handlerNotFound, name));
    }
    backgroundQueue().post([handler = entry->second, args, caller] { run(*handler, args, caller); });
}

void callNativeFunction(const std::weak_ptr<EngineThread>& engine, const Handlers& handlers,
                        const JSArguments& arguments) {
    const auto name = arguments[0].toString();
    const auto id = arguments[1].toString();
    if (!name || !id)
        return;
    const Caller caller{engine, *id};
    const QString text = arguments[2].toString().value_or("nil");
    const auto args = QJsonDocument::fromJson(text.toUtf8());
    if (args.isObject())
        return handleCall(handlers, *name, args.object(), caller);
    logger()->error("Failed to parse arguments JSON: " + loggedUrl(text));
    caller.reply(KestrelonEngagementError(Kind::invalidParameters, "Failed to parse arguments JSON"));
}

} // namespace

NativeBridgeHandler make(std::weak_ptr<EngineThread> engine, Handlers handlers) {
    return {"callNativeFunction", 3,
            [engine = std::move(engine), handlers = std::move(handlers)](const JSArguments& arguments) {
                callNativeFunction(engine, handlers, arguments);
                return JSUndefined{};
            }};
}

} // namespace kestrelon::AsyncNativeBridge

#include "engine/bridges/AsyncNativeBridge.h"

#include "engine/EngineThread.h"
#include "engine/js/JSContext.h"
#include "support/JsonText.h"

#include <kestrelon/KestrelonLogger.h>

#include <QJsonDocument>

namespace kestrelon::AsyncNativeBridge {
namespace {

using Kind = KestrelonEngagementError::Kind;

QString literal(const QString& text) {
    return toJSONString(text).value_or("\"\"");
}

// The way back to one call. Any thread.
struct Caller {
    void reply(const Result& result) const {
        const auto* error = std::get_if<KestrelonEngagementError>(&result);
        const QString script = "onNativeMessage({id: " + literal(id) +
                               ", data: " + literal(error ? QString() : std::get<QString>(result)) +
                               ", error: " + literal(error ? error->description() : QString()) + "})";
        if (const auto thread = engine.lock())
            thread->performAsync([script](JSContext& js) { js.evaluateScript(script); });
    }

    void sendReply(const Result& result) const {
        if (const auto* error = std::get_if<KestrelonEngagementError>(&result))
            logger()->error(error->description());
        reply(result);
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
    logger()->error("Failed to parse arguments JSON: " + text);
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

/*
 * Makes a C++ block callable from scripts. The block lives on the heap behind the closure's opaque
 * pointer; each call goes through the trampoline, which finds the context, wraps the arguments,
 * runs the block and converts its answer.
 */
#include "engine/js/JSFunction.h"

#include "engine/js/JSContext.h"
#include "engine/js/JSContextWrapper.h"
#include "platform/SystemLog.h"

namespace kestrelon {
namespace {

::JSValue invoke(JSContext& context, const JSFunction::Block& block, int argc, ::JSValue* argv) {
    std::vector<JSValue> arguments;
    arguments.reserve(argc);
    // The engine only lends `argv`, so each argument takes a reference of its own.
    for (int index = 0; index < argc; ++index)
        arguments.push_back(context.core().retain(argv[index]));
    const JSValue answer = context.toJSValue(block(JSArguments(context, std::move(arguments))));
    // `answer` releases its reference on return, and the engine consumes the one it receives,
    // hence the duplicate.
    return JS_DupValue(context.core().context(), cValueOf(answer));
}

::JSValue jsFunctionTrampoline(::JSContext* cContext, ::JSValue, int argc, ::JSValue* argv, int, void* block) {
    ::JSValue answer = JS_UNDEFINED;
    if (auto* context = static_cast<JSContext*>(JS_GetContextOpaque(cContext)))
        runLoggingExceptions([&] { answer = invoke(*context, *static_cast<JSFunction::Block*>(block), argc, argv); });
    return answer;
}

JSValue createNativeFunction(JSContextWrapper& core, const QString& name, int argc, JSFunction::Block block) {
    // Captures nothing, so it converts to the plain function pointer that QuickJS expects.
    const auto finalize = [](void* owned) { delete static_cast<JSFunction::Block*>(owned); };
    return core.adopt(JS_NewCClosure(core.context(), jsFunctionTrampoline, name.toUtf8().constData(), finalize, argc, 0,
                                     new JSFunction::Block(std::move(block))));
}

} // namespace

JSValue JSArguments::operator[](std::size_t index) const {
    // With two arguments passed, index 2 yields undefined.
    return index < values_.size() ? values_[index] : context_.toJSValue(JSUndefined{});
}

JSFunction::JSFunction(JSContext& context, const QString& name, int argc, Block block)
    : JSValue(createNativeFunction(context.core(), name, argc, std::move(block))) {}

} // namespace kestrelon

#pragma once

#include "engine/js/JSValue.h"

#include <functional>
#include <variant>
#include <vector>

namespace kestrelon {

class JSContext;

struct JSUndefined {};
struct JSNull {};

// Well-formed UTF-8, such as a large JSON text: it becomes a string without a copy as UTF-16 on the way.
struct JSUtf8 {
    QByteArray bytes;
};

// What a native function may answer; `{}` is undefined. Whole numbers that fit 32 bits become engine integers.
using ConvertibleWithJavascript = std::variant<JSUndefined, JSNull, bool, qint64, double, QString, JSUtf8>;

// The arguments of one native call. Those that the caller left out read as undefined.
class JSArguments {
public:
    JSArguments(JSContext& context, std::vector<JSValue> values) : context_(context), values_(std::move(values)) {}

    const std::vector<JSValue>& passed() const { return values_; }
    JSValue operator[](std::size_t index) const;
    JSContext& context() const { return context_; }

private:
    JSContext& context_;
    std::vector<JSValue> values_;
};

// A native block as a function of the engine. The engine's function owns the block, so this wrapper need not be kept.
// A C++ exception that leaves the block is logged, and the engine sees undefined.
class JSFunction : public JSValue {
public:
    using Block = std::function<ConvertibleWithJavascript(const JSArguments&)>;

    JSFunction(JSContext& context, const QString& name, int argc, Block block);
};

} // namespace kestrelon

#pragma once

#include "engine/js/JSValue.h"

#include <quickjs.h>

#include <unordered_set>

// The meeting place with QuickJS's C interface, for this folder's own sources. `::JSValue`, `::JSContext` and
// `::JSRuntime` are QuickJS's types; the same names without the colons are ours.
namespace kestrelon {

class JSContext;
class JSContextWrapper;

// One reference to a value. Its context lets go of it at the latest when the context itself is freed.
struct JSValueHandle {
    JSValueHandle(JSContextWrapper& owner, ::JSValue owned);
    ~JSValueHandle();
    Q_DISABLE_COPY_MOVE(JSValueHandle)

    void release();

    JSContextWrapper* context;
    ::JSValue cValue;
};

// Owns a QuickJS runtime and its one context.
class JSContextWrapper {
public:
    // Null when memory is exhausted. The stack limit is measured on the calling thread.
    static std::unique_ptr<JSContextWrapper> make();
    ~JSContextWrapper();
    Q_DISABLE_COPY_MOVE(JSContextWrapper)

    ::JSContext* context() const { return context_; }
    ::JSRuntime* runtime() const { return JS_GetRuntime(context_); }

    // For a fresh result, and for a value that the engine only lends.
    JSValue adopt(::JSValue value);
    JSValue retain(::JSValue value);

    // The pending exception as text, an Error's with its stack. Afterwards none is pending.
    std::optional<QString> takeException();
    void discardException();

private:
    friend JSValueHandle;

    explicit JSContextWrapper(::JSContext* context) : context_(context) {}

    ::JSContext* const context_;
    std::unordered_set<JSValueHandle*> handles_;
};

// Lent for as long as the wrapper lives.
::JSValue cValueOf(const JSValue& value);

// A thrown value as it is logged.
QString exceptionText(const JSValue& exception);

} // namespace kestrelon

/*
 * Reads, converts and writes engine values through the QuickJS C interface, and turns failures
 * into empty or false results. Methods that follow handle_ first make sure of a live context,
 * either through handle() or through a test of the tag or number that a value without one cannot
 * pass. When a property access or a text conversion raises, the pending exception is discarded
 * before the method returns.
 */
#include "engine/js/JSValue.h"

#include "engine/js/JSContextWrapper.h"

#include <algorithm>
#include <cmath>

namespace kestrelon {
namespace {

struct TagName {
    int cTag;
    JSTag tag;
    const char* name;
};

// Searched both ways: by the engine's tag in JSValue::tag and by ours in caseName. JSTag::unknown
// has no row, so an engine tag without one ends up as "unknown".
constexpr TagName tagNames[] = {
    {JS_TAG_OBJECT, JSTag::object, "object"},
    {JS_TAG_UNDEFINED, JSTag::undefined, "undefined"},
    {JS_TAG_STRING, JSTag::string, "string"},
    {JS_TAG_STRING_ROPE, JSTag::stringRope, "stringRope"},
    {JS_TAG_INT, JSTag::int_, "int"},
    {JS_TAG_FLOAT64, JSTag::float64, "float64"},
    {JS_TAG_BOOL, JSTag::bool_, "bool"},
    {JS_TAG_NULL, JSTag::null, "null"},
    {JS_TAG_EXCEPTION, JSTag::exception, "exception"},
    {JS_TAG_SYMBOL, JSTag::symbol, "symbol"},
    {JS_TAG_BIG_INT, JSTag::bigInt, "bigInt"},
    {JS_TAG_SHORT_BIG_INT, JSTag::shortBigInt, "shortBigInt"},
    {JS_TAG_MODULE, JSTag::module, "module"},
    {JS_TAG_FUNCTION_BYTECODE, JSTag::functionBytecode, "functionBytecode"},
    {JS_TAG_UNINITIALIZED, JSTag::uninitialized, "uninitialized"},
    {JS_TAG_CATCH_OFFSET, JSTag::catchOffset, "catchOffset"},
};

} // namespace

QString caseName(JSTag tag) {
    const auto* entry = std::ranges::find(tagNames, tag, &TagName::tag);
    return entry == std::end(tagNames) ? "unknown" : entry->name;
}

const JSValueHandle* JSValue::handle() const {
    return handle_ && handle_->context ? handle_.get() : nullptr;
}

JSTag JSValue::tag() const {
    // The normalised tag is the same for every double, even on builds that pack a value into 64
    // bits, where the raw tag of a double varies with its bits.
    const auto* entry = std::ranges::find(tagNames, JS_VALUE_GET_NORM_TAG(cValueOf(*this)), &TagName::cTag);
    return entry == std::end(tagNames) ? JSTag::unknown : entry->tag;
}

bool JSValue::isFunction() const {
    return handle() && JS_IsFunction(handle_->context->context(), handle_->cValue);
}

std::optional<JSValue> JSValue::property(const QString& name) const {
    if (!handle() || JS_IsException(handle_->cValue))
        return std::nullopt;
    JSContextWrapper& core = *handle_->context;
    const ::JSValue value = JS_GetPropertyStr(core.context(), handle_->cValue, name.toUtf8().constData());
    if (!JS_IsException(value))
        return core.adopt(value);
    core.discardException();
    return std::nullopt;
}

bool JSValue::setProperty(const QString& name, const JSValue& value) const {
    // A value of another context is refused. One without a context passes, and is written as
    // undefined.
    if (!handle() || (value.handle() && value.handle()->context != handle_->context))
        return false;
    JSContextWrapper& core = *handle_->context;
    // JS_SetPropertyStr consumes the reference it is given, even when it fails, so it gets an
    // extra one and `value` keeps its own.
    const int result = JS_SetPropertyStr(core.context(), handle_->cValue, name.toUtf8().constData(),
                                         JS_DupValue(core.context(), cValueOf(value)));
    if (result < 0)
        core.discardException();
    return result == 1;
}

std::optional<bool> JSValue::toBool() const {
    if (tag() != JSTag::bool_)
        return std::nullopt;
    return JS_ToBool(handle_->context->context(), handle_->cValue) == 1;
}

std::optional<QString> JSValue::toString() const {
    if (!handle() || JS_IsException(handle_->cValue))
        return std::nullopt;
    JSContextWrapper& core = *handle_->context;
    std::size_t length = 0;
    const uint16_t* units = JS_ToCStringLenUTF16(core.context(), &length, handle_->cValue);
    if (!units) {
        core.discardException();
        return std::nullopt;
    }
    // The text ends at the first zero unit: of the five units a, b, 0, c, d it keeps "ab". It is a
    // copy, which must be made before the units are freed below.
    const QString text(reinterpret_cast<const QChar*>(units), std::find(units, units + length, 0) - units);
    JS_FreeCStringUTF16(core.context(), units);
    return text;
}

bool JSValue::readUtf8(const std::function<void(QByteArrayView)>& read) const {
    if (!handle() || JS_IsException(handle_->cValue))
        return false;
    JSContextWrapper& core = *handle_->context;
    std::size_t length = 0;
    const char* bytes = JS_ToCStringLen(core.context(), &length, handle_->cValue);
    if (!bytes) {
        core.discardException();
        return false;
    }
    // Frees the bytes on every way out, also when `read` throws.
    const std::unique_ptr<const char, std::function<void(const char*)>> release(
        bytes, [&core](const char* text) { JS_FreeCString(core.context(), text); });
    read(QByteArrayView(bytes, qsizetype(length)));
    return true;
}

std::optional<QByteArray> JSValue::toUtf8() const {
    if (tag() != JSTag::string && tag() != JSTag::stringRope)
        return std::nullopt;
    std::optional<QByteArray> text;
    // The view carries its length, so NULs inside the string are kept, unlike in toString. If the
    // conversion fails, the lambda does not run and `text` stays empty.
    readUtf8([&text](QByteArrayView bytes) { text = bytes.toByteArray(); });
    return text;
}

std::optional<double> JSValue::toDouble() const {
    double number = 0;
    // The type test comes first because JS_ToFloat64 would also convert a string such as "5".
    if (!JS_IsNumber(cValueOf(*this)) || JS_ToFloat64(handle_->context->context(), &number, handle_->cValue) != 0)
        return std::nullopt;
    return number;
}

std::optional<qint64> JSValue::toInt64() const {
    const auto number = toDouble();
    // NaN fails the comparison and infinities exceed the bound, so neither reaches the cast, which
    // would be undefined for them. The cast cuts towards zero: -2.9 gives -2.
    return number && std::abs(*number) < 0x1p63 ? std::optional(static_cast<qint64>(*number)) : std::nullopt;
}

} // namespace kestrelon

#pragma once

#include <QString>

#include <functional>

#include <memory>
#include <optional>

namespace kestrelon {

struct JSValueHandle;

enum class JSTag : qint64 {
    bigInt = -9,
    symbol = -8,
    string = -7,
    stringRope = -6,
    module = -3,
    functionBytecode = -2,
    object = -1,
    int_ = 0,
    bool_ = 1,
    null = 2,
    undefined = 3,
    uninitialized = 4,
    catchOffset = 5,
    exception = 6,
    shortBigInt = 7,
    float64 = 8,
    unknown = std::numeric_limits<qint64>::max(),
};

QString caseName(JSTag tag);

// One value of the engine, released with its last copy. Engine thread only: read what you need there and hand plain
// data to other threads. Without a context, by default or once the context is gone, it is undefined and yields nothing.
// An operation that fails takes the exception that it raised, so none is left for a later evaluation to report.
class JSValue {
public:
    JSValue() = default;
    explicit JSValue(std::shared_ptr<JSValueHandle> handle) : handle_(std::move(handle)) {}

    JSTag tag() const;
    bool isFunction() const;

    // Nothing when the read throws, as it does on null and undefined.
    std::optional<JSValue> property(const QString& name) const;
    bool setProperty(const QString& name, const JSValue& value) const;

    // Only a boolean converts.
    std::optional<bool> toBool() const;
    // The engine's own conversion, up to the first NUL: undefined gives "undefined".
    std::optional<QString> toString() const;
    // The engine's conversion as UTF-8, lent to `read` for the call alone: a long text is neither copied nor widened.
    // False, without a call, when the conversion throws.
    bool readUtf8(const std::function<void(QByteArrayView)>& read) const;
    // Only a string converts, as UTF-8: a large text is then read without a copy as UTF-16.
    std::optional<QByteArray> toUtf8() const;
    // Only a number converts.
    std::optional<double> toDouble() const;
    // A number without its fraction; nothing for NaN and for what does not fit.
    std::optional<qint64> toInt64() const;

    // Null without a context.
    const JSValueHandle* handle() const;

private:
    std::shared_ptr<JSValueHandle> handle_;
};

} // namespace kestrelon

#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <mutex>
#include <optional>

namespace kestrelon {

// The "theme" member of a large nudge file's theme, which the engine keeps in a holder (JSContext::makeHolder) and
// hands back with each render, so that its heap never holds a theme of tens of MiB as values, nor makes its text
// again. It comes as JSON text that the reader has checked, and is parsed once, when it is first prepared, after which
// the text goes: the parsed value is what each preparation shares. Any thread.
class HeldTheme {
public:
    // The value is the `size` bytes at `start` of `text`, which may hold more around it.
    HeldTheme(QByteArray text, qsizetype start, qsizetype size) : text_(std::move(text)), start_(start), size_(size) {}

    // Null when it cannot be parsed after all, which the reader's check lets through only past Qt's limits, such as
    // that of nesting.
    QJsonValue value() const;

private:
    mutable std::mutex mutex_;
    mutable QByteArray text_;
    qsizetype start_;
    qsizetype size_;
    mutable std::optional<QJsonValue> value_;
};

} // namespace kestrelon

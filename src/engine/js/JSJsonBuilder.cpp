#include "engine/js/JSJsonBuilder.h"

#include "engine/js/JSContext.h"
#include "engine/js/JSContextWrapper.h"
#include "support/AsciiDigits.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestrelon {
namespace {

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// What may go on a word such as "true" in the engine's reading of JSON, which makes "truer" a word of its own.
bool continuesWord(char character) {
    return isAsciiDigit(character) || (character >= 'a' && character <= 'z') ||
           (character >= 'A' && character <= 'Z') || character == '_' || character == '$';
}

// Whether any of the eight bytes needs a look in a string: a quote, a backslash, a control character or one that is
// not ASCII. Exact for the word as a whole, not for each byte.
bool needsALook(const char* bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    const auto hasZero = [](std::uint64_t value) { return (value - ones) & ~value & highs; };
    const std::uint64_t belowSpace = (word - ones * 0x20) & ~word & highs;
    return (hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\')) | belowSpace | (word & highs)) != 0;
}

// The length of the UTF-8 sequence at `at` as the engine reads it, with surrogates in three bytes, or 0 when it is
// none.
qsizetype sequenceLength(QByteArrayView text, qsizetype at) {
    const auto byte = [&](qsizetype index) { return index < text.size() ? quint8(text[index]) : quint8(0); };
    const auto isFollowing = [](quint8 value, quint8 lowest = 0x80, quint8 highest = 0xBF) {
        return value >= lowest && value <= highest;
    };
    const quint8 lead = byte(at);
    if (lead >= 0xC2 && lead <= 0xDF)
        return isFollowing(byte(at + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF)
        return isFollowing(byte(at + 1), lead == 0xE0 ? 0xA0 : 0x80) && isFollowing(byte(at + 2)) ? 3 : 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        const quint8 lowest = lead == 0xF0 ? 0x90 : 0x80;
        const quint8 highest = lead == 0xF4 ? 0x8F : 0xBF;
        return isFollowing(byte(at + 1), lowest, highest) && isFollowing(byte(at + 2)) && isFollowing(byte(at + 3)) ? 4
                                                                                                                    : 0;
    }
    return 0;
}

// A code unit in the UTF-8 that the engine reads back as that unit, half of a surrogate pair too.
void appendUnit(QByteArray& out, char16_t unit) {
    if (unit < 0x80) {
        out.append(char(unit));
    } else if (unit < 0x800) {
        out.append(char(0xC0 | (unit >> 6))).append(char(0x80 | (unit & 0x3F)));
    } else {
        out.append(char(0xE0 | (unit >> 12)))
            .append(char(0x80 | ((unit >> 6) & 0x3F)))
            .append(char(0x80 | (unit & 0x3F)));
    }
}

// The power of ten of the first significant digit of a well-formed JSON number, saturated far beyond any double.
qint64 magnitudeOf(QByteArrayView number) {
    qsizetype at = number.startsWith('-') ? 1 : 0;
    qint64 magnitude = -1;
    bool isSignificant = false;
    for (; at < number.size() && isAsciiDigit(number[at]); ++at) {
        isSignificant = isSignificant || number[at] != '0';
        magnitude += isSignificant ? 1 : 0;
    }
    if (at < number.size() && number[at] == '.') {
        for (++at; at < number.size() && isAsciiDigit(number[at]); ++at) {
            if (isSignificant)
                continue;
            if (number[at] != '0')
                isSignificant = true;
            else
                --magnitude;
        }
    }
    if (!isSignificant)
        return std::numeric_limits<qint64>::min();
    if (at < number.size()) {
        const bool isNegative = number[++at] == '-';
        at += number[at] == '-' || number[at] == '+' ? 1 : 0;
        qint64 exponent = 0;
        constexpr qint64 farBeyond = qint64{1} << 40;
        for (; at < number.size(); ++at)
            exponent = std::min(farBeyond, exponent * 10 + (number[at] - '0'));
        magnitude += isNegative ? -exponent : exponent;
    }
    return magnitude;
}

// The double nearest to a well-formed JSON number, as the engine's own reading makes it: beyond the range of doubles,
// an infinity or a zero of the number's sign.
double numberOf(QByteArrayView number) {
    double value = 0;
    const auto [end, error] = std::from_chars(number.begin(), number.end(), value);
    if (error == std::errc::result_out_of_range)
        value = magnitudeOf(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return number.startsWith('-') ? -std::abs(value) : value;
}

} // namespace

struct JSJsonBuilder::Attaching {
    static bool attach(JSJsonBuilder& builder, ::JSValue owned);
};

JSJsonBuilder::JSJsonBuilder(JSContext& js, QByteArrayView text, bool isElements)
    : js_(js), text_(text), isElements_(isElements) {
    if (isElements_)
        open(false);
}

JSJsonBuilder::Progress JSJsonBuilder::build(qsizetype budget) {
    if (progress_ != Progress::underWay)
        return progress_;
    takeBackKey();
    const qsizetype callStart = index_;
    while (progress_ == Progress::underWay && step(callStart, budget)) {
    }
    if (progress_ == Progress::underWay)
        holdKey();
    else
        dropKey();
    return progress_;
}

// One part of the text; false when the call is to end here.
bool JSJsonBuilder::step(qsizetype callStart, qsizetype budget) {
    const qsizetype stop = callStart + std::max(budget, qsizetype{1});
    while (index_ < text_.size() && index_ < stop && isSpace(text_[index_]))
        ++index_;
    if (index_ >= stop)
        return false;
    if (index_ == text_.size()) {
        if (want_ == Want::end) {
            progress_ = Progress::done;
            return false;
        }
        // The elements of an array given without its brackets end with the text.
        if (isElements_ && open_.size() == 1 && (want_ == Want::next || want_ == Want::firstValue))
            return close();
        return fail("Unexpected end of JSON input", index_);
    }
    const char character = text_[index_];
    switch (want_) {
    case Want::end:
        return fail("Unexpected data at the end", index_);
    case Want::firstValue:
        if (character == ']' && !(isElements_ && open_.size() == 1)) {
            ++index_;
            return close();
        }
        [[fallthrough]];
    case Want::value:
        if (character == '"')
            return takeString(callStart, budget);
        if (character == '{' || character == '[') {
            ++index_;
            return open(character == '{');
        }
        if (character == '-' || isAsciiDigit(character))
            return takeNumber();
        return takeLiteral();
    case Want::firstKey:
        if (character == '}') {
            ++index_;
            return close();
        }
        [[fallthrough]];
    case Want::key:
        if (character != '"')
            return fail("Expected property name or '}'", index_);
        return takeKey();
    case Want::colon:
        if (character != ':')
            return fail("Expected ':' after property name", index_);
        ++index_;
        want_ = Want::value;
        return true;
    case Want::next: {
        const bool isObject = open_.back().isObject;
        if (character == ',') {
            ++index_;
            want_ = isObject ? Want::key : Want::value;
            return true;
        }
        if (character == (isObject ? '}' : ']') && !(isElements_ && open_.size() == 1)) {
            ++index_;
            return close();
        }
        return fail(isObject ? "Expected ',' or '}' after property value" : "Expected ',' or ']' after array element",
                    index_);
    }
    }
    return false;
}

bool JSJsonBuilder::fail(const QString& reason, qsizetype at) {
    progress_ = Progress::failed;
    failure_ = reason + " at byte " + QString::number(at);
    open_.clear();
    value_ = {};
    longMade_ = {};
    longFrom_ = -1;
    dropKey();
    return false;
}

// What the engine refused, such as memory or a string longer than it allows.
bool JSJsonBuilder::failFromEngine(qsizetype at) {
    const QString exception = js_.core().takeException().value_or("no exception").section('\n', 0, 0);
    return fail("The engine could not make the value (" + exception + ")", at);
}

// Scans the string on from where its scan stopped, to its closing quote or for about `limit` bytes. False when it is
// malformed.
bool JSJsonBuilder::scanString(StringScan& scan, qsizetype limit) {
    const char* const bytes = text_.data();
    const qsizetype size = text_.size();
    qsizetype at = scan.at;
    const qsizetype stop = at + limit;
    // Where it stops, no character or escape goes on.
    while (true) {
        while (at + 8 <= size && at < stop && !needsALook(bytes + at))
            at += 8;
        if (at >= stop) {
            scan.at = at;
            return true;
        }
        if (at == size)
            return fail("Unterminated string in JSON", at);
        const auto unit = quint8(bytes[at]);
        if (unit == '"') {
            scan.closing = at;
            return true;
        }
        if (unit < 0x20)
            return fail("Bad control character in string literal", at);
        if (unit >= 0x80) {
            const qsizetype length = sequenceLength(text_, at);
            scan.isAscii = false;
            if (length == 0)
                return fail("Bad UTF-8 sequence", at);
            at += length;
            continue;
        }
        if (unit != '\\') {
            ++at;
            continue;
        }
        scan.hasEscapes = true;
        const char escape = at + 1 < size ? bytes[at + 1] : '\0';
        if (escape == 'u') {
            for (qsizetype digit = at + 2; digit < at + 6; ++digit) {
                if (digit >= size || hexDigitValue(bytes[digit]) < 0)
                    return fail("Bad Unicode escape", std::min(digit, size));
            }
            at += 6;
        } else if (escape != '\0' && std::strchr("\"\\/bfnrt", escape)) {
            at += 2;
        } else {
            return fail(at + 1 < size ? "Bad escaped character" : "Unexpected end of JSON input", at + 1);
        }
    }
}

// The text of a well-formed string from `from` to `to`, its escapes resolved, into `scratch_`. It stops once `limit`
// bytes are read, where neither an escape nor a character goes on, and gives back where it stopped.
qsizetype JSJsonBuilder::unescape(qsizetype from, qsizetype to, qsizetype limit) {
    scratch_.clear();
    scratch_.reserve(std::min(to - from, limit + 8));
    qsizetype at = from;
    for (; at < to; ++at) {
        const char character = text_[at];
        if (at - from >= limit && (quint8(character) & 0xC0) != 0x80)
            break;
        if (character != '\\') {
            scratch_.append(character);
            continue;
        }
        const char escape = text_[++at];
        if (escape != 'u') {
            const char* simple = "\"\\/bfnrt";
            scratch_.append("\"\\/\b\f\n\r\t"[std::strchr(simple, escape) - simple]);
            continue;
        }
        char16_t unit = 0;
        for (int digit = 1; digit <= 4; ++digit)
            unit = char16_t(unit * 16 + hexDigitValue(text_[at + digit]));
        appendUnit(scratch_, unit);
        at += 4;
    }
    return at;
}

QByteArrayView JSJsonBuilder::unescaped(qsizetype quote, qsizetype closing, bool hasEscapes) {
    if (!hasEscapes)
        return text_.sliced(quote + 1, closing - quote - 1);
    unescape(quote + 1, closing, closing);
    return scratch_;
}

bool JSJsonBuilder::takeKey() {
    StringScan scan{.quote = index_, .at = index_ + 1};
    if (!scanString(scan, text_.size()))
        return false;
    const qsizetype closing = scan.closing;
    const QByteArrayView key = unescaped(index_, closing, scan.hasEscapes);
    ::JSContext* const context = js_.core().context();
    // The engine's quick way to a key of ASCII takes the bytes of other text for the Latin-1 of a key that is there.
    const bool isAscii = std::ranges::none_of(key, [](char character) { return quint8(character) >= 0x80; });
    if (isAscii) {
        keyAtom_ = JS_NewAtomLen(context, key.data(), std::size_t(key.size()));
    } else {
        const ::JSValue text = JS_NewStringLen(context, key.data(), std::size_t(key.size()));
        keyAtom_ = JS_IsException(text) ? JS_ATOM_NULL : JS_ValueToAtom(context, text);
        JS_FreeValue(context, text);
    }
    if (keyAtom_ == JS_ATOM_NULL)
        return failFromEngine(index_);
    index_ = closing + 1;
    want_ = Want::colon;
    return true;
}

bool JSJsonBuilder::takeString(qsizetype callStart, qsizetype budget) {
    if (scan_.quote != index_)
        scan_ = {.quote = index_, .at = index_ + 1};
    // A string longer than that is scanned over calls of its own.
    if (scan_.closing < 0 && !scanString(scan_, longestStep * 4))
        return false;
    if (scan_.closing < 0)
        return false;
    const qsizetype closing = scan_.closing;
    const bool hasEscapes = scan_.hasEscapes;
    // The engine copies plain ASCII as it is, at once, and its string in parts would cost as much again in memory.
    const bool isLong = closing - index_ - 1 > longestStep && (hasEscapes || !scan_.isAscii);
    // A long string is made in calls of its own.
    if ((closing - index_ >= budget || isLong) && index_ > callStart)
        return false;
    ::JSContext* const context = js_.core().context();
    ::JSValue value = JS_UNDEFINED;
    if (!isLong) {
        const QByteArrayView text = unescaped(index_, closing, hasEscapes);
        value = JS_NewStringLen(context, text.data(), std::size_t(text.size()));
    } else {
        // A part of it in each call, and at the end the parts as one string. Each part ends where a character does.
        const qsizetype from = longFrom_ < 0 ? index_ + 1 : longFrom_;
        qsizetype to = std::min(from + longestStep, closing);
        QByteArrayView text;
        if (hasEscapes) {
            to = unescape(from, closing, longestStep);
            text = scratch_;
        } else {
            while (to < closing && (quint8(text_[to]) & 0xC0) == 0x80)
                --to;
            text = text_.sliced(from, to - from);
        }
        const ::JSValue part = JS_NewStringLen(context, text.data(), std::size_t(text.size()));
        if (JS_IsException(part))
            return failFromEngine(from);
        if (!longMade_.handle()) {
            longMade_ = js_.core().adopt(part);
        } else {
            // The engine joins long strings as a tree of their parts, which it makes one string when it is read.
            ::JSValue parts[] = {cValueOf(longMade_), part};
            longMade_ =
                js_.core().adopt(JS_Call(context, cValueOf(js_.compiled("(a, b) => a + b")), JS_UNDEFINED, 2, parts));
            JS_FreeValue(context, part);
            if (longMade_.tag() == JSTag::exception)
                return failFromEngine(from);
        }
        if (to < closing) {
            longFrom_ = to;
            return false;
        }
        longFrom_ = -1;
        value = JS_ToString(context, cValueOf(std::exchange(longMade_, {})));
    }
    if (scratch_.capacity() > (qsizetype{1} << 20))
        scratch_ = {};
    scan_ = {};
    if (JS_IsException(value))
        return failFromEngine(index_);
    index_ = closing + 1;
    return Attaching::attach(*this, value);
}

bool JSJsonBuilder::takeNumber() {
    const qsizetype start = index_;
    qsizetype at = index_;
    const auto digits = [&] {
        const qsizetype first = at;
        while (at < text_.size() && isAsciiDigit(text_[at]))
            ++at;
        return at > first;
    };
    const auto isAt = [&](char wanted) { return at < text_.size() && text_[at] == wanted; };
    if (isAt('-') && !(at + 1 < text_.size() && isAsciiDigit(text_[at + 1])))
        return fail("No number after minus sign", at);
    at += isAt('-') ? 1 : 0;
    if (isAt('0') && at + 1 < text_.size() && isAsciiDigit(text_[at + 1]))
        return fail("Unexpected number", at);
    digits();
    if (isAt('.')) {
        ++at;
        if (!digits())
            return fail("Unterminated fractional number", at);
    }
    if (isAt('e') || isAt('E')) {
        ++at;
        at += isAt('+') || isAt('-') ? 1 : 0;
        if (!digits())
            return fail("Exponent part is missing a number", at);
    }
    index_ = at;
    return Attaching::attach(*this, JS_NewFloat64(js_.core().context(), numberOf(text_.sliced(start, at - start))));
}

bool JSJsonBuilder::takeLiteral() {
    const QByteArrayView rest = text_.sliced(index_);
    const std::pair<QByteArrayView, ::JSValue> literals[] = {{"true", JS_TRUE}, {"false", JS_FALSE}, {"null", JS_NULL}};
    for (const auto& [word, value] : literals) {
        if (rest.startsWith(word) && !(rest.size() > word.size() && continuesWord(rest[word.size()]))) {
            index_ += word.size();
            return Attaching::attach(*this, value);
        }
    }
    qsizetype end = 1;
    while (end < rest.size() && end < 32 && continuesWord(rest[end]))
        ++end;
    return fail("Unexpected token '" + QString::fromUtf8(rest.first(end)) + "'", index_);
}

bool JSJsonBuilder::open(bool isObject) {
    if (open_.size() >= std::size_t(deepest))
        return fail("Nesting deeper than " + QString::number(deepest), index_ - 1);
    ::JSContext* const context = js_.core().context();
    JSValue container = js_.core().adopt(isObject ? JS_NewObject(context) : JS_NewArray(context));
    if (container.tag() == JSTag::exception)
        return failFromEngine(index_);
    JSValue key;
    if (keyAtom_ != JS_ATOM_NULL) {
        key = js_.core().adopt(JS_AtomToString(context, keyAtom_));
        dropKey();
        if (key.tag() == JSTag::exception)
            return failFromEngine(index_);
    }
    open_.push_back({.container = std::move(container), .isObject = isObject, .key = std::move(key)});
    want_ = isObject ? Want::firstKey : Want::firstValue;
    return true;
}

bool JSJsonBuilder::close() {
    Open closed = std::move(open_.back());
    open_.pop_back();
    if (closed.key.handle()) {
        keyAtom_ = JS_ValueToAtom(js_.core().context(), cValueOf(closed.key));
        if (keyAtom_ == JS_ATOM_NULL)
            return failFromEngine(index_);
    }
    return Attaching::attach(*this, JS_DupValue(js_.core().context(), cValueOf(closed.container)));
}

// Takes `owned` into the innermost object or array, or as the whole value.
bool JSJsonBuilder::Attaching::attach(JSJsonBuilder& builder, ::JSValue owned) {
    if (builder.open_.empty()) {
        builder.value_ = builder.js_.core().adopt(owned);
        builder.want_ = Want::end;
        return true;
    }
    ::JSContext* const context = builder.js_.core().context();
    Open& into = builder.open_.back();
    int outcome = 0;
    if (into.isObject) {
        outcome = JS_DefinePropertyValue(context, cValueOf(into.container), builder.keyAtom_, owned, JS_PROP_C_W_E);
        builder.dropKey();
    } else {
        outcome = JS_DefinePropertyValueUint32(context, cValueOf(into.container), into.length++, owned, JS_PROP_C_W_E);
    }
    if (outcome < 0)
        return builder.failFromEngine(builder.index_);
    builder.want_ = Want::next;
    return true;
}

void JSJsonBuilder::holdKey() {
    if (keyAtom_ == JS_ATOM_NULL)
        return;
    heldKey_ = js_.core().adopt(JS_AtomToString(js_.core().context(), keyAtom_));
    dropKey();
}

void JSJsonBuilder::takeBackKey() {
    if (!heldKey_.handle())
        return;
    keyAtom_ = JS_ValueToAtom(js_.core().context(), cValueOf(std::exchange(heldKey_, {})));
}

void JSJsonBuilder::dropKey() {
    if (keyAtom_ != JS_ATOM_NULL)
        JS_FreeAtom(js_.core().context(), std::exchange(keyAtom_, JS_ATOM_NULL));
}

} // namespace kestrelon

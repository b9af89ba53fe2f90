#include "engine/bridges/NudgeFile.h"

#include "engine/bridges/AsyncNativeBridge.h"
#include "engine/js/JSContext.h"
#include "engine/js/JSJsonBuilder.h"
#include "platform/FreedMemory.h"
#include "support/AsciiDigits.h"

#include <kestrelon/KestrelonLogger.h>

#include <cstring>
#include <map>

namespace kestrelon {
namespace {

// Below this a reply is parsed at once: that takes the engine well under a turn.
constexpr qsizetype smallestReadInPieces = qsizetype{1} << 20;
// How much of the body one call reads. Parsing that much takes the engine a few milliseconds.
constexpr qsizetype bodyPerCall = qsizetype{128} << 10;
// Elements from this long on stay in the body's text, and their values are made from it a budget at a time: parsed at
// once, tens of MiB would hold up the engine for a tenth of a second.
constexpr qsizetype shortestHeld = qsizetype{1} << 20;
// How much of held elements one call makes values of: a few milliseconds of the engine's.
constexpr qsizetype heldPerCall = qsizetype{256} << 10;
// Open files that nobody closes, such as those of a session that has ended, go once this many are open.
constexpr std::size_t mostOpen = 4;

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// The code unit of the four hex digits at `at`, or -1.
int codeUnitAt(QByteArrayView text, qsizetype at) {
    if (at + 4 > text.size())
        return -1;
    int unit = 0;
    for (qsizetype index = at; index < at + 4; ++index) {
        const int digit = hexDigitValue(text[index]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

void appendUtf8(char32_t code, char*& out) {
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
}

qsizetype skipSpace(QByteArrayView text, qsizetype at) {
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// A string of the reply's own JSON, from its opening quote; the index after it, or -1.
qsizetype skipReplyString(QByteArrayView text, qsizetype at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '"')
            return at + 1;
        if (text[at] == '\\')
            ++at;
    }
    return -1;
}

// A member's key, its escapes resolved as far as the keys that matter need: an escape that makes more than ASCII
// leaves a text that matches none of them.
QByteArray keyOf(QByteArrayView quoted) {
    const QByteArrayView inner = quoted.sliced(1, quoted.size() - 2);
    if (!inner.contains('\\'))
        return inner.toByteArray();
    QByteArray key;
    for (qsizetype at = 0; at < inner.size(); ++at) {
        if (inner[at] != '\\') {
            key.append(inner[at]);
            continue;
        }
        const char escape = inner[++at];
        const int unit = escape == 'u' ? codeUnitAt(inner, at + 1) : escape;
        key.append(unit > 0 && unit < 0x80 ? char(unit) : '\x01');
        if (escape == 'u')
            at += 4;
    }
    return key;
}

} // namespace

std::optional<NudgeFileReader> NudgeFileReader::open(QByteArray reply, QByteArray& head) {
    if (reply.size() < smallestReadInPieces || !reply.endsWith("\"}"))
        return std::nullopt;
    // The body is the last member, so the reply ends with its closing quote: one that no backslash escapes.
    qsizetype backslashes = 0;
    while (backslashes < reply.size() - 3 && reply[reply.size() - 3 - backslashes] == '\\')
        ++backslashes;
    if (backslashes % 2 != 0)
        return std::nullopt;
    // The members before it are few and short.
    qsizetype at = skipSpace(reply, 0);
    if (at == reply.size() || reply[at] != '{')
        return std::nullopt;
    qsizetype memberStart = at + 1;
    while (true) {
        const qsizetype keyStart = skipSpace(reply, memberStart);
        if (keyStart == reply.size() || reply[keyStart] != '"')
            return std::nullopt;
        const qsizetype keyEnd = skipReplyString(reply, keyStart);
        if (keyEnd < 0)
            return std::nullopt;
        at = skipSpace(reply, keyEnd);
        if (at == reply.size() || reply[at] != ':')
            return std::nullopt;
        const qsizetype valueStart = skipSpace(reply, at + 1);
        // Taken to run to the closing quote at the end: a quote that ends it earlier shows when it is unescaped.
        if (keyOf(QByteArrayView(reply).sliced(keyStart, keyEnd - keyStart)) == "data" && valueStart < reply.size() &&
            reply[valueStart] == '"') {
            head = reply.first(memberStart);
            if (head.endsWith(','))
                head.chop(1);
            // The body is unescaped from the start of the text on, over the head.
            reply.chop(2);
            return NudgeFileReader(std::move(reply), valueStart + 1);
        }
        // Any other member: a value that the parse of the head checks, here only skipped.
        qsizetype depth = 0;
        for (at = valueStart; at < reply.size(); ++at) {
            const char character = reply[at];
            if (character == '"') {
                at = skipReplyString(reply, at) - 1;
                if (at < 0)
                    return std::nullopt;
            } else if (character == '{' || character == '[') {
                ++depth;
            } else if (character == '}' || character == ']') {
                if (depth-- == 0)
                    break;
            } else if (character == ',' && depth == 0) {
                break;
            }
        }
        if (at == reply.size() || reply[at] != ',')
            return std::nullopt;
        memberStart = at + 1;
    }
}

NudgeFileReader NudgeFileReader::ofBody(QByteArray body) {
    const qsizetype size = body.size();
    return NudgeFileReader(std::move(body), size, size);
}

// Unescapes at least the next `amount` bytes of the body in place: its text never grows by that. False once all is
// unescaped.
bool NudgeFileReader::unescapeMore(qsizetype amount) {
    if (read_ == text_.size())
        return false;
    char* out = text_.data() + written_;
    const char* in = text_.constData() + read_;
    const char* const end = text_.constData() + text_.size();
    const char* const stop = in + std::min(amount, qsizetype(end - in));
    while (in < stop) {
        const char character = *in;
        if (character == '"' || static_cast<unsigned char>(character) < 0x20) {
            isFaulty_ = true;
            break;
        }
        if (character != '\\') {
            *out++ = *in++;
            continue;
        }
        if (end - in < 2) {
            isFaulty_ = true;
            break;
        }
        const char escape = in[1];
        const char* simple = "\"\\/bfnrt";
        const char* simpleResult = "\"\\/\b\f\n\r\t";
        if (const char* found = escape ? std::strchr(simple, escape) : nullptr) {
            *out++ = simpleResult[found - simple];
            in += 2;
            continue;
        }
        const QByteArrayView rest(in, end - in);
        const int unit = escape == 'u' ? codeUnitAt(rest, 2) : -1;
        char32_t code = char32_t(unit);
        qsizetype length = 6;
        if (unit >= 0xD800 && unit < 0xDC00) {
            const int low = rest.sliced(6).startsWith("\\u") ? codeUnitAt(rest, 8) : -1;
            code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
            length = low >= 0xDC00 && low < 0xE000 ? 12 : -1;
        }
        // A lone half of a pair would not come back the same as UTF-8.
        if (unit < 0 || length < 0 || (unit >= 0xDC00 && unit < 0xE000)) {
            isFaulty_ = true;
            break;
        }
        appendUtf8(code, out);
        in += length;
    }
    written_ = out - text_.constData();
    read_ = isFaulty_ ? text_.size() : in - text_.constData();
    return true;
}

// The rest of a string from `index`, which it moves past the closing quote, or as far as it can go before `limit` or
// the end of `text`. An escape is taken whole, from its backslash.
NudgeFileReader::Scan NudgeFileReader::scanString(QByteArrayView text, qsizetype& index, qsizetype limit) {
    for (;; ++index) {
        if (index == text.size())
            return Scan::short_;
        if (index >= limit)
            return Scan::paused;
        const auto unit = static_cast<unsigned char>(text[index]);
        if (unit == '"')
            break;
        if (unit < 0x20)
            return Scan::malformed;
        if (unit != '\\')
            continue;
        if (index + 1 == text.size())
            return Scan::short_;
        const char escape = text[index + 1];
        if (escape == 'u') {
            if (index + 6 > text.size())
                return Scan::short_;
            if (codeUnitAt(text, index + 2) < 0)
                return Scan::malformed;
            index += 5;
        } else if (escape == 0 || !std::strchr("\"\\/bfnrt", escape)) {
            return Scan::malformed;
        } else {
            ++index;
        }
    }
    ++index;
    return Scan::complete;
}

// The rest of a number from `index`, which it moves to the first character after the number, or as far as it can go
// before `limit` or the end of `text`. `part` is where in the number the index is, and goes on from there.
NudgeFileReader::Scan NudgeFileReader::scanNumber(QByteArrayView text, qsizetype& index, qsizetype limit,
                                                  NumberPart& part) {
    for (;; ++index) {
        // The number runs to the first character that cannot go on with it; the text must then still go on.
        if (index == text.size())
            return Scan::short_;
        if (index >= limit)
            return Scan::paused;
        const char character = text[index];
        const bool isExponent = character == 'e' || character == 'E';
        // A malformed number stays where it is, so that a scan that goes on finds it so again.
        const auto complete = [&part](bool isWhole) {
            if (isWhole)
                part = NumberPart::none;
            return isWhole ? Scan::complete : Scan::malformed;
        };
        switch (part) {
        case NumberPart::sign:
            if (!isAsciiDigit(character))
                return complete(false);
            part = character == '0' ? NumberPart::zero : NumberPart::integer;
            break;
        case NumberPart::zero:
        case NumberPart::integer:
            if (character == '.')
                part = NumberPart::point;
            else if (isExponent)
                part = NumberPart::exponentMark;
            else if (part == NumberPart::zero || !isAsciiDigit(character))
                return complete(true);
            break;
        case NumberPart::point:
            if (!isAsciiDigit(character))
                return complete(false);
            part = NumberPart::fraction;
            break;
        case NumberPart::fraction:
            if (isExponent)
                part = NumberPart::exponentMark;
            else if (!isAsciiDigit(character))
                return complete(true);
            break;
        case NumberPart::exponentMark:
            if (character == '+' || character == '-')
                part = NumberPart::exponentSign;
            else if (isAsciiDigit(character))
                part = NumberPart::exponent;
            else
                return complete(false);
            break;
        case NumberPart::exponentSign:
            if (!isAsciiDigit(character))
                return complete(false);
            part = NumberPart::exponent;
            break;
        case NumberPart::exponent:
            if (!isAsciiDigit(character))
                return complete(true);
            break;
        case NumberPart::none:
            return complete(false);
        }
    }
}

// One JSON value from `at`, which it moves past the value once it is complete within what is unescaped. A scan that
// meets `limit` pauses there, and one that meets the end of what is unescaped waits for more: either goes on where it
// stopped at the next call, whatever `at` is then, so that no part of a value of any size is scanned twice. Only a
// word is scanned again from its start, which is never longer than five characters.
NudgeFileReader::Scan NudgeFileReader::scanValue(qsizetype& at, qsizetype limit, bool watchesMembers) {
    const QByteArrayView text(text_.constData(), written_);
    const Scan short_ = read_ < text_.size() ? Scan::short_ : Scan::malformed;
    ScanState& state = scan_;
    if (!state.isUnderWay) {
        state = {.isUnderWay = true, .index = at, .watchesMembers = watchesMembers};
        watch_ = {};
    }
    qsizetype& index = state.index;
    // Whether the index is at the level of the members of the theme.
    const auto isAtMember = [&state] {
        return state.watchesMembers && state.open.size() == 1 && state.open.front() == '{';
    };
    while (true) {
        if (state.isInString) {
            if (const Scan outcome = scanString(text, index, limit); outcome != Scan::complete)
                return outcome == Scan::short_ ? short_ : outcome;
            state.isInString = false;
            if (state.want == Want::colon) {
                if (isAtMember())
                    watch_.keyEnd = index;
                continue;
            }
        } else if (state.number != NumberPart::none) {
            if (const Scan outcome = scanNumber(text, index, limit, state.number); outcome != Scan::complete)
                return outcome == Scan::short_ ? short_ : outcome;
        } else {
            index = skipSpace(text.first(std::clamp(limit, index, text.size())), index);
            if (index == text.size())
                return short_;
            if (index >= limit)
                return Scan::paused;
            const char character = text[index];
            const Want want = state.want;
            if (want == Want::value && isAtMember())
                watch_.valueStart = index;
            if (want == Want::colon) {
                if (character != ':')
                    return Scan::malformed;
                ++index;
                state.want = Want::value;
                continue;
            }
            if (want == Want::next) {
                const bool isObject = state.open.back() == '{';
                if (character == ',') {
                    ++index;
                    state.want = isObject ? Want::key : Want::value;
                    continue;
                }
                if (character != (isObject ? '}' : ']'))
                    return Scan::malformed;
                ++index;
                state.open.pop_back();
            } else if ((want == Want::firstKey && character == '}') || (want == Want::firstValue && character == ']')) {
                ++index;
                state.open.pop_back();
            } else if (want == Want::key || want == Want::firstKey) {
                if (character != '"')
                    return Scan::malformed;
                if (isAtMember())
                    watch_.keyStart = index;
                ++index;
                state.isInString = true;
                state.want = Want::colon;
                continue;
            } else if (character == '"') {
                ++index;
                state.isInString = true;
                continue;
            } else if (character == '{' || character == '[') {
                ++index;
                state.open.push_back(character);
                state.want = character == '{' ? Want::firstKey : Want::firstValue;
                continue;
            } else if (character == '-' || isAsciiDigit(character)) {
                ++index;
                state.number = character == '-'   ? NumberPart::sign
                               : character == '0' ? NumberPart::zero
                                                  : NumberPart::integer;
                continue;
            } else {
                const QByteArrayView rest = text.sliced(index);
                const QByteArrayView word = character == 't' ? "true" : character == 'f' ? "false" : "null";
                if (!word.startsWith(rest.first(std::min(rest.size(), word.size()))))
                    return Scan::malformed;
                if (rest.size() < word.size())
                    return short_;
                index += word.size();
            }
        }
        // A value is complete here.
        if (state.open.empty()) {
            at = index;
            state = {};
            return Scan::complete;
        }
        if (isAtMember())
            watchMemberEnd(text, index);
        state.want = Want::next;
    }
}

// A member of the theme ends at `end`. A later member of the same name replaces an earlier, as in a parse.
void NudgeFileReader::watchMemberEnd(QByteArrayView text, qsizetype end) {
    const QByteArray key = keyOf(text.sliced(watch_.keyStart, watch_.keyEnd - watch_.keyStart));
    if (key == "mode")
        watch_.mode = {watch_.valueStart, end};
    else if (key == "theme")
        watch_.theme = {watch_.valueStart, end};
}

// The body's theme, which begins at `start` and has just been scanned whole, replaces any earlier one. What the engine
// reads of it is its "mode", when that may choose one, and whether its "theme" is null. That member is held as it is
// written: it stays with the body's text where it is most of that, which is then let go of, and is copied out of it
// otherwise.
void NudgeFileReader::takeTheme(qsizetype start) {
    theme_ = {.isObject = text_.at(start) == '{'};
    if (!theme_.isObject)
        return;
    // No longer text could come out as either mode.
    constexpr qsizetype longestMode = 64;
    if (const Range mode = watch_.mode;
        mode.start >= 0 && mode.end - mode.start <= longestMode && text_.at(mode.start) == '"') {
        const QByteArray text = keyOf(QByteArrayView(text_).sliced(mode.start, mode.end - mode.start));
        if (text == "lightMode" || text == "darkMode")
            theme_.mode = text;
    }
    const Range theme = watch_.theme;
    if (theme.start < 0 || QByteArrayView(text_).sliced(theme.start, theme.end - theme.start) == "null")
        return;
    const qsizetype size = theme.end - theme.start;
    const QByteArrayView json = QByteArrayView(text_).sliced(theme.start, size);
    theme_.key = QByteArray::number(quint64(qHash(json, 0)), 16) + "-" + QByteArray::number(size);
    theme_.held = 2 * size >= text_.size() ? std::make_shared<HeldTheme>(text_, theme.start, size)
                                           : std::make_shared<HeldTheme>(json.toByteArray(), 0, size);
}

// Once half of the text is read, the rest moves to its start and the text shrinks: the memory of the body goes as its
// nudges come to be held by the engine. A text that a held theme shares is left to it, and the rest copied.
void NudgeFileReader::letGoOfWhatIsRead() {
    if (at_ < text_.size() / 2)
        return;
    const qsizetype size = written_ - at_ + text_.size() - read_;
    if (text_.isDetached()) {
        char* const start = text_.data();
        std::memmove(start, start + at_, written_ - at_);
        std::memmove(start + written_ - at_, start + read_, text_.size() - read_);
        text_.resize(size);
        text_.squeeze();
    } else {
        QByteArray rest;
        rest.reserve(size);
        rest.append(QByteArrayView(text_).sliced(at_, written_ - at_)).append(QByteArrayView(text_).sliced(read_));
        text_ = std::move(rest);
    }
    read_ = written_ - at_;
    written_ = read_;
    if (scan_.isUnderWay)
        scan_.index -= at_;
    for (qsizetype* position : {&watch_.keyStart, &watch_.keyEnd, &watch_.valueStart, &watch_.mode.start,
                                &watch_.mode.end, &watch_.theme.start, &watch_.theme.end})
        *position -= *position >= 0 ? at_ : 0;
    at_ = 0;
}

std::optional<NudgeFileReader::Piece> NudgeFileReader::next(qsizetype budget) {
    if (phase_ == Phase::finished)
        return std::nullopt;
    // Held elements are of no more use.
    if (std::exchange(isHolding_, false))
        letGoOfWhatIsRead();
    Piece piece = read(budget);
    isHolding_ = piece.isHeld();
    // What is read goes before the engine makes its own copy of the piece. Held elements keep the text as it is.
    if (phase_ != Phase::finished && !isHolding_)
        letGoOfWhatIsRead();
    return piece;
}

NudgeFileReader::Piece NudgeFileReader::read(qsizetype budget) {
    // The elements found follow each other in the text, with commas and white space between them, which the piece
    // takes as they are: copied once, or not at all when they are long.
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype count = 0;
    const auto startPiece = [&] { first = last = -1, count = 0; };
    const auto piece = [&]() -> Piece {
        const QByteArrayView elements =
            first < 0 ? QByteArrayView() : QByteArrayView(text_).sliced(first, last - first);
        if (elements.size() >= shortestHeld)
            return {.heldElements = elements, .member = nudgesMember_};
        const QByteArray member = QByteArray::number(nudgesMember_);
        QByteArray text;
        text.reserve(elements.size() + member.size() + 24);
        text.append("{\"member\":").append(member).append(",\"nudges\":[").append(elements).append("]}");
        return {.text = std::move(text), .member = nudgesMember_};
    };
    // The elements read so far go first: the end comes at the next call, which finds it again where it is.
    const auto endWith = [&](bool isObject) { return count == 0 ? Piece{.text = finish(isObject)} : piece(); };
    // A value under way goes on where its scan stopped.
    const qsizetype bodyEnd = (scan_.isUnderWay ? scan_.index : at_) + budget;
    while (at_ < bodyEnd) {
        if (isFaulty_)
            return endWith(false);
        at_ = skipSpace(QByteArrayView(text_.constData(), std::clamp(bodyEnd, at_, written_)), at_);
        if (at_ == bodyEnd && at_ < written_)
            break;
        if (at_ == written_) {
            if (unescapeMore())
                continue;
            if (phase_ == Phase::trailing)
                return endWith(true);
            return endWith(false);
        }
        // Read as constant: a held theme may share the text, which a write would copy whole.
        const char character = text_.at(at_);
        const auto expect = [&](char wanted, Phase then) {
            if (character != wanted)
                return false;
            ++at_;
            phase_ = then;
            return true;
        };
        // A value that is not yet whole in what is unescaped waits for more, and one that is long goes on at the next
        // call.
        const auto scan = [&](qsizetype& end) {
            for (qsizetype amount = qsizetype{1} << 16;; amount *= 2) {
                end = at_;
                const Scan outcome = scanValue(end, bodyEnd, phase_ == Phase::value && key_ == "theme");
                if (outcome != Scan::short_)
                    return outcome;
                unescapeMore(amount);
            }
        };
        switch (phase_) {
        // The white space between the parts of the body is skipped above, within the budget, however long it is.
        case Phase::start:
            if (!expect('{', Phase::firstKey))
                return endWith(false);
            break;
        case Phase::firstKey:
            // An empty object ends the body at once.
            if (character == '}') {
                ++at_;
                phase_ = Phase::trailing;
                break;
            }
            phase_ = Phase::key;
            break;
        case Phase::key: {
            qsizetype end = 0;
            const Scan outcome = character == '"' ? scan(end) : Scan::malformed;
            if (outcome == Scan::paused)
                return piece();
            if (outcome != Scan::complete)
                return endWith(false);
            key_ = keyOf(QByteArrayView(text_).sliced(at_, end - at_));
            at_ = end;
            phase_ = Phase::colon;
            break;
        }
        case Phase::colon:
            if (!expect(':', Phase::value))
                return endWith(false);
            if (key_ == "nudges") {
                ++nudgesMember_;
                startPiece();
            }
            break;
        case Phase::firstElement:
            // An empty array is over before its first element.
            if (character == ']') {
                ++at_;
                phase_ = Phase::afterMember;
                break;
            }
            phase_ = Phase::element;
            break;
        case Phase::value: {
            if (key_ == "nudges") {
                nudgesIsArray_ = character == '[';
                if (nudgesIsArray_) {
                    ++at_;
                    phase_ = Phase::firstElement;
                    break;
                }
            }
            qsizetype end = 0;
            const Scan outcome = scan(end);
            if (outcome == Scan::paused)
                return piece();
            if (outcome != Scan::complete)
                return endWith(false);
            if (key_ == "theme")
                takeTheme(at_);
            else if (key_ == "isTestUser")
                isTestUser_ = QByteArrayView(text_).sliced(at_, end - at_) == "true";
            at_ = end;
            phase_ = Phase::afterMember;
            break;
        }
        case Phase::afterMember:
            if (character == '}') {
                ++at_;
                phase_ = Phase::trailing;
            } else if (!expect(',', Phase::key)) {
                return endWith(false);
            }
            break;
        case Phase::element: {
            qsizetype end = 0;
            const Scan outcome = scan(end);
            if (outcome == Scan::paused)
                return piece();
            if (outcome != Scan::complete)
                return endWith(false);
            first = count++ == 0 ? at_ : first;
            last = end;
            at_ = end;
            phase_ = Phase::afterElement;
            break;
        }
        case Phase::afterElement:
            if (character == ']') {
                ++at_;
                phase_ = Phase::afterMember;
            } else if (!expect(',', Phase::element)) {
                return endWith(false);
            }
            break;
        case Phase::trailing:
        case Phase::finished:
            return endWith(false);
        }
    }
    return piece();
}

QByteArray NudgeFileReader::finish(bool isObject) {
    phase_ = Phase::finished;
    text_ = {};
    const ThemeFound theme = std::exchange(theme_, {});
    if (isFaulty_)
        return R"({"done":true,"isFaulty":true})";
    if (!isObject)
        return R"({"done":true,"isObject":false})";
    heldTheme_ = theme.held;
    QByteArray end = "{\"theme\":";
    end.append(!theme.isObject ? "null" : theme.mode.isEmpty() ? "{}" : "{\"mode\":\"" + theme.mode + "\"}");
    if (theme.held)
        end.append(",\"themeKey\":\"").append(theme.key).append("\"");
    return end.append(R"(,"done":true,"isObject":true,"nudgesIsArray":)")
        .append(nudgesIsArray_ ? "true" : "false")
        .append(",\"isTestUser\":")
        .append(isTestUser_ ? "true" : "false")
        .append("}");
}

namespace {

// The reading of one file, and the values of its held elements while they are made.
struct OpenFile {
    NudgeFileReader reader;
    std::optional<JSJsonBuilder> held;
    int heldMember = 0;
};

// Engine thread only, as are the functions that share it.
struct OpenFiles {
    std::map<qint64, OpenFile> files;
    qint64 lastHandle = 0;
};

std::optional<NudgeFileReader> readerOf(JSContext& js, const JSValue& reply, QByteArray& head) {
    std::any held = js.takeHeld(reply);
    if (auto* native = std::any_cast<AsyncNativeBridge::NativeBody>(&held)) {
        head = std::exchange(native->head, {}).chopped(1);
        return NudgeFileReader::ofBody(std::exchange(native->body, {}));
    }
    auto text = reply.toUtf8();
    if (!text || text->size() < smallestReadInPieces)
        return std::nullopt;
    return NudgeFileReader::open(*std::exchange(text, {}), head);
}

ConvertibleWithJavascript openNudgeFile(OpenFiles& open, const JSArguments& arguments) {
    QByteArray head;
    auto reader = readerOf(arguments.context(), arguments[0], head);
    if (!reader)
        return {};
    while (open.files.size() >= mostOpen)
        open.files.erase(open.files.begin());
    open.files.emplace(++open.lastHandle, OpenFile{.reader = std::move(*reader)});
    return JSUtf8{head + (head.endsWith('{') ? "" : ",") + "\"data\":" + QByteArray::number(open.lastHandle) + "}"};
}

ConvertibleWithJavascript readNudgeFile(OpenFiles& open, const JSArguments& arguments) {
    const auto found = open.files.find(arguments[0].toInt64().value_or(0));
    if (found == open.files.end())
        return {};
    OpenFile& file = found->second;
    // Reading on would change the text that the values are made from.
    if (file.held) {
        logger()->error("A nudge file was read on before the values of its last piece were made");
        open.files.erase(found);
        return {};
    }
    auto piece = file.reader.next(bodyPerCall);
    // One whose end holds a theme waits for the engine to take that.
    if (!piece || (file.reader.isDone() && !file.reader.theme())) {
        open.files.erase(found);
        return piece ? ConvertibleWithJavascript(JSUtf8{std::move(piece->text)}) : ConvertibleWithJavascript();
    }
    if (piece->isHeld() && arguments[1].tag() == JSTag::object) {
        file.held.emplace(JSJsonBuilder::ofElements(arguments.context(), piece->heldElements));
        file.heldMember = piece->member;
        arguments[1].setProperty("isHeld", arguments.context().toJSValue(true));
        return {};
    }
    return JSUtf8{std::move(piece->text)};
}

// `parseNudgeFilePiece(handle, into)`: makes the values of a budget more of the held elements.
ConvertibleWithJavascript parseNudgeFilePiece(OpenFiles& open, const JSArguments& arguments) {
    const auto found = open.files.find(arguments[0].toInt64().value_or(0));
    if (found == open.files.end() || !found->second.held)
        return true;
    OpenFile& file = found->second;
    JSContext& js = arguments.context();
    const JSJsonBuilder::Progress progress = file.held->build(heldPerCall);
    if (progress == JSJsonBuilder::Progress::underWay)
        return false;
    if (progress == JSJsonBuilder::Progress::failed) {
        logger()->warn("Turned down a nudge file: a piece of it is no JSON (" + file.held->failure() + ")");
    } else if (arguments[1].tag() == JSTag::object) {
        const JSValue piece = js.makeObject();
        piece.setProperty("member", js.toJSValue(qint64(file.heldMember)));
        piece.setProperty("nudges", file.held->value());
        arguments[1].setProperty("value", piece);
    }
    file.held.reset();
    return true;
}

ConvertibleWithJavascript nudgeFileTheme(OpenFiles& open, const JSArguments& arguments) {
    const auto file = open.files.find(arguments[0].toInt64().value_or(0));
    if (file == open.files.end() || !file->second.reader.theme() || arguments[1].tag() != JSTag::object)
        return {};
    if (const JSValue holder = arguments.context().makeHolder(file->second.reader.theme());
        holder.tag() == JSTag::object)
        arguments[1].setProperty("theme", holder);
    return {};
}

ConvertibleWithJavascript closeNudgeFile(OpenFiles& open, const JSArguments& arguments) {
    open.files.erase(arguments[0].toInt64().value_or(0));
    return {};
}

} // namespace

std::vector<NativeBridgeHandler> nudgeFileFunctions() {
    const auto open = std::make_shared<OpenFiles>();
    return {{"openNudgeFile", 1, [open](const JSArguments& arguments) { return openNudgeFile(*open, arguments); }},
            {"readNudgeFile", 2, [open](const JSArguments& arguments) { return readNudgeFile(*open, arguments); }},
            {"parseNudgeFilePiece", 2,
             [open](const JSArguments& arguments) { return parseNudgeFilePiece(*open, arguments); }},
            {"closeNudgeFile", 1, [open](const JSArguments& arguments) { return closeNudgeFile(*open, arguments); }},
            {"nudgeFileTheme", 2, [open](const JSArguments& arguments) { return nudgeFileTheme(*open, arguments); }},
            {"handBackFreedMemory", 0, [](const JSArguments&) {
                 handBackFreedMemory();
                 return ConvertibleWithJavascript();
             }}};
}

} // namespace kestrelon

#pragma once

#include "engine/js/JSValue.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kestrelon {

class JSContext;

// Makes the engine's value of a JSON text a budget at a time, so that a text of tens of MiB becomes values of the
// engine over many short turns instead of one long parse. The value is the one that JSON.parse makes of the text: a
// later member of the same name replaces the value of an earlier one in its place, "__proto__" is an own member, -0
// stays negative, a number beyond the range of doubles is an infinity or a zero, and a \u escape of half a surrogate
// pair stays that unit. What JSON.parse refuses is refused too, with the reason and the byte where the text goes wrong.
//
// A string of a MiB or more waits for calls of its own when the call has done other work already, and one of more than
// a few is scanned over several. Plain ASCII is made in one step, however long, which the engine does at the speed of a
// copy. Any other long string is made a MiB at a
// time, and then joined: in one step, tens of MiB of escapes or of letters beyond ASCII would take the engine several
// tenths of a second. Nesting deeper than `deepest` is refused, as JSON.parse refuses it once the engine's stack runs
// out. Engine thread only.
class JSJsonBuilder {
public:
    enum class Progress { underWay, done, failed };

    static constexpr int deepest = 8'000;
    // A string of more bytes than this, unless it is plain ASCII, is made a part of that size in each call, and at the
    // end as a whole.
    static constexpr qsizetype longestStep = qsizetype{1} << 20;

    // `text` must stay as it is, where it is, while the builder is under way.
    JSJsonBuilder(JSContext& js, QByteArrayView text) : JSJsonBuilder(js, text, false) {}
    // An array of the values in `text`, which is the inside of a JSON array: its elements and the commas between them.
    static JSJsonBuilder ofElements(JSContext& js, QByteArrayView text) { return JSJsonBuilder(js, text, true); }

    // Reads about `budget` more bytes of the text, or one long string.
    Progress build(qsizetype budget);
    Progress progress() const { return progress_; }
    // The whole value, once done.
    const JSValue& value() const { return value_; }
    // Why the text was refused, once it is.
    const QString& failure() const { return failure_; }

private:
    enum class Want { value, firstValue, key, firstKey, colon, next, end };

    // An object or array under way, with the key that it will stand under in the object around it.
    struct Open {
        JSValue container;
        bool isObject = false;
        quint32 length = 0;
        JSValue key;
    };

    JSJsonBuilder(JSContext& js, QByteArrayView text, bool isElements);

    void holdKey();
    void takeBackKey();
    void dropKey();

    bool step(qsizetype callStart, qsizetype budget);
    bool fail(const QString& reason, qsizetype at);
    bool failFromEngine(qsizetype at);
    // Where the scan of a string has come: its closing quote once it is found.
    struct StringScan {
        qsizetype quote = -1;
        qsizetype at = 0;
        qsizetype closing = -1;
        bool hasEscapes = false;
        bool isAscii = true;
    };

    bool scanString(StringScan& scan, qsizetype limit);
    qsizetype unescape(qsizetype from, qsizetype to, qsizetype limit);
    QByteArrayView unescaped(qsizetype quote, qsizetype closing, bool hasEscapes);
    bool takeKey();
    bool takeString(qsizetype callStart, qsizetype budget);
    bool takeNumber();
    bool takeLiteral();
    bool open(bool isObject);
    bool close();
    // What takes the engine's own values, which this header does not know.
    struct Attaching;
    friend Attaching;

    JSContext& js_;
    QByteArrayView text_;
    bool isElements_;
    qsizetype index_ = 0;
    Want want_ = Want::value;
    std::vector<Open> open_;
    // The key of the member whose value comes next: an atom of the engine during a call, a string between calls.
    std::uint32_t keyAtom_ = 0;
    JSValue heldKey_;
    JSValue value_;
    Progress progress_ = Progress::underWay;
    QString failure_;
    QByteArray scratch_;      // a string's text with its escapes resolved
    StringScan scan_;         // of the string under way, which a call before may have begun
    qsizetype longFrom_ = -1; // where the text of a long string under way goes on
    JSValue longMade_;        // what is made of it so far
};

} // namespace kestrelon

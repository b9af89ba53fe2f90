#pragma once

#include "engine/bridges/HeldTheme.h"
#include "engine/bridges/NativeBridge.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kestrelon {

// Reads the body of a large fetch reply a piece at a time, so that the engine can parse a nudge file of tens of MiB in
// many short turns instead of one long one, and without the body as a string of the engine.
//
// The body is the bytes that the fetch handler holds for the engine (AsyncNativeBridge::NativeBody), or the last
// member "data" of the handler's JSON text, as a JSON string that is unescaped in place as far as the reading has
// come. It is checked as JSON on the way: the elements of its "nudges" array come out a few at a time, its "isTestUser"
// and what the engine reads of its "theme" at the end, once the whole body has proved to be well-formed. The theme's
// own "theme" member, which may be most of the body, never becomes text of the engine: it is held as `theme()`.
class NudgeFileReader {
public:
    // Nothing unless `reply` has that shape. Gives back the rest of the reply, with the body's place left to the
    // caller.
    static std::optional<NudgeFileReader> open(QByteArray reply, QByteArray& head);
    // The body itself, well-formed UTF-8.
    static NudgeFileReader ofBody(QByteArray body);

    // What one call gives: JSON text, or elements so long that they stay where they are in the body.
    struct Piece {
        // `{"member":N,"nudges":[...]}` with the next elements of the N-th "nudges" member of the body (a later one
        // replaces an earlier, as in a parse), or the end. Empty when the elements are held.
        QByteArray text;
        // Elements of a MiB or more, as the inside of their array: the elements with the commas and white space
        // between them, in the body's own text, which stays as it is until the next call. `member` is their N.
        QByteArrayView heldElements;
        int member = 0;

        bool isHeld() const { return !heldElements.isEmpty(); }
    };

    // The next elements of the body, or at the end an object with "done": true. After that, nothing. A call reads about
    // `budget` of the body, however long one element is: the piece has no elements while a long one is under way.
    //
    // The end's "theme" is null when the body's last "theme" is no object, else an object with only its "mode", when
    // that is "lightMode" or "darkMode": the engine compares it with nothing else. When that object's last "theme" is
    // present and not null, the end also has "themeKey", a text that is the same for the same JSON text of it.
    std::optional<Piece> next(qsizetype budget);
    // Whether the end has been given.
    bool isDone() const { return phase_ == Phase::finished; }
    // The theme object's "theme" member that the end's "themeKey" stands for, once the end is given.
    std::shared_ptr<const HeldTheme> theme() const { return phase_ == Phase::finished ? heldTheme_ : nullptr; }

private:
    enum class Scan { complete, short_, paused, malformed };
    enum class Phase {
        start,
        firstKey,
        key,
        colon,
        value,
        afterMember,
        firstElement,
        element,
        afterElement,
        trailing,
        finished
    };
    // Where a number under way is: after its sign, its first "0", more of its whole digits, its point, its fraction,
    // its exponent's "e", the exponent's sign, or the exponent's digits.
    enum class NumberPart { none, sign, zero, integer, point, fraction, exponentMark, exponentSign, exponent };
    // What comes next in a value under way: `first...` may also close the innermost object or array at once.
    enum class Want { value, firstValue, key, firstKey, colon, next };

    // Where the scan of one value goes on.
    struct ScanState {
        bool isUnderWay = false;
        qsizetype index = 0;
        std::vector<char> open; // the objects and arrays around the index, innermost last
        Want want = Want::value;
        bool isInString = false;
        NumberPart number = NumberPart::none;
        bool watchesMembers = false; // the value is the body's theme, whose members `watch_` follows
    };

    // Where the members of the body's theme are, in the text, as its scan finds them: the key and value under way,
    // and the values of the last "mode" and "theme".
    struct Range {
        qsizetype start = -1;
        qsizetype end = -1;
    };
    struct MemberWatch {
        qsizetype keyStart = -1;
        qsizetype keyEnd = -1;
        qsizetype valueStart = -1;
        Range mode;
        Range theme;
    };

    // What the end tells of the body's theme.
    struct ThemeFound {
        bool isObject = false;
        QByteArray mode;
        std::shared_ptr<const HeldTheme> held;
        QByteArray key;
    };

    NudgeFileReader(QByteArray text, qsizetype bodyStart, qsizetype written = 0)
        : text_(std::move(text)), read_(bodyStart), written_(written) {}

    bool unescapeMore(qsizetype amount = qsizetype{1} << 16);
    Piece read(qsizetype budget);
    void letGoOfWhatIsRead();
    static Scan scanString(QByteArrayView text, qsizetype& index, qsizetype limit);
    static Scan scanNumber(QByteArrayView text, qsizetype& index, qsizetype limit, NumberPart& part);
    Scan scanValue(qsizetype& at, qsizetype limit, bool watchesMembers = false);
    void watchMemberEnd(QByteArrayView text, qsizetype end);
    void takeTheme(qsizetype start);
    QByteArray finish(bool isObject);

    QByteArray text_; // the body up to `written_`, then the escaped rest from `read_` on
    qsizetype read_ = 0;
    qsizetype written_ = 0;
    bool isFaulty_ = false; // the reply itself is no JSON, which the fetch handler never sends
    Phase phase_ = Phase::start;
    qsizetype at_ = 0;
    ScanState scan_;
    QByteArray key_;
    int nudgesMember_ = 0;
    bool nudgesIsArray_ = false;
    MemberWatch watch_;
    ThemeFound theme_;
    std::shared_ptr<const HeldTheme> heldTheme_; // given out once the end is
    bool isTestUser_ = false;
    bool isHolding_ = false; // the last piece's elements are held in the text
};

// `openNudgeFile(reply)`, `readNudgeFile(handle, into)`, `parseNudgeFilePiece(handle, into)` and
// `closeNudgeFile(handle)`: the engine's way to a large nudge file. The reply is the data of the fetch handler's reply:
// the holder of a large body, which it takes, or text. Text too small to be worth it, or of another shape, gets
// undefined, and the engine parses it at once.
//
// `readNudgeFile` gives the next piece as JSON text, or sets `into.isHeld` for elements of a MiB or more. The engine
// then has their values made from the body's own text a budget at a time, a call of `parseNudgeFilePiece` in each
// turn, before it reads on: each call gives false while the piece is under way, and then true with the piece as
// `into.value`, or without it when the elements are malformed, which is logged.
// `nudgeFileTheme(handle, theme)`, between the end and the close, sets `theme.theme` to a holder of the HeldTheme that
// the end's "themeKey" stands for, which `nudgeServices.renderNudge` takes in place of a theme's text.
// `handBackFreedMemory()` gives what the engine's thread has let go of back to the system, once a replaced project of
// many nudges is gone: the next file's body is read on another thread, which would take new memory beside it.
std::vector<NativeBridgeHandler> nudgeFileFunctions();

} // namespace kestrelon

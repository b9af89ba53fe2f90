#pragma once

#include "engine/bridges/NativeBridge.h"

#include <QByteArray>

#include <vector>

namespace kestrelon {

// Reads the body of a large fetch reply a piece at a time, so that the engine can parse a nudge file of tens of MiB in
// many short turns instead of one long one, and without the body as a string of the engine.
//
// The body is the bytes that the fetch handler holds for the engine (AsyncNativeBridge::NativeBody), or the last
// member "data" of the handler's JSON text, as a JSON string that is unescaped in place as far as the reading has
// come. It is checked as JSON on the way: the elements of its "nudges" array come out a few at a time, its "theme" and
// "isTestUser" at the end, once the whole body has proved to be well-formed.
class NudgeFileReader {
public:
    // Nothing unless `reply` has that shape. Gives back the rest of the reply, with the body's place left to the
    // caller.
    static std::optional<NudgeFileReader> open(QByteArray reply, QByteArray& head);
    // The body itself, well-formed UTF-8.
    static NudgeFileReader ofBody(QByteArray body);

    // JSON text: `{"member":N,"nudges":[...]}` with the next elements of the N-th "nudges" member of the body (a later
    // one replaces an earlier, as in a parse), or at the end an object with "done": true. After that, nothing. A call
    // reads about `budget` of the body, however long one element is: the piece is empty while a long one is under way.
    std::optional<QByteArray> next(qsizetype budget);
    // Whether the end has been given.
    bool isDone() const { return phase_ == Phase::finished; }

private:
    enum class Scan { complete, short_, paused, malformed };
    enum class Phase { start, key, value, afterMember, element, afterElement, trailing, finished };
    // What comes next in a value under way: `first...` may also close the innermost object or array at once.
    enum class Want { value, firstValue, key, firstKey, colon, next };

    // Where the scan of one value goes on.
    struct ScanState {
        bool isUnderWay = false;
        qsizetype index = 0;
        std::vector<char> open; // the objects and arrays around the index, innermost last
        Want want = Want::value;
        bool isInString = false;
    };

    NudgeFileReader(QByteArray text, qsizetype bodyStart, qsizetype written = 0)
        : text_(std::move(text)), read_(bodyStart), written_(written) {}

    bool unescapeMore(qsizetype amount = qsizetype{1} << 16);
    QByteArray read(qsizetype budget);
    void letGoOfWhatIsRead();
    static Scan scanString(QByteArrayView text, qsizetype& index, qsizetype limit);
    Scan scanValue(qsizetype& at, qsizetype limit);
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
    QByteArray theme_ = R"({"theme":null)"; // the start of the last piece
    bool isTestUser_ = false;
};

// `openNudgeFile(reply)`, `readNudgeFile(handle)` and `closeNudgeFile(handle)`: the engine's way to a large nudge
// file. The reply is the data of the fetch handler's reply: the holder of a large body, which it takes, or text. Text
// too small to be worth it, or of another shape, gets undefined, and the engine parses it at once.
std::vector<NativeBridgeHandler> nudgeFileFunctions();

} // namespace kestrelon

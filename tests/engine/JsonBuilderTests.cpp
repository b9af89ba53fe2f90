#include "engine/js/JSContext.h"
#include "engine/js/JSJsonBuilder.h"
#include "harness/Harness.h"
#include "harness/ScopedTimeLimit.h"
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kestrelon::test {
namespace {

// Everything of a value that a script can tell apart: the order of the keys, each key's attributes, the prototype,
// -0, and each code unit of a string, lone halves of surrogate pairs too.
constexpr const char* describe = R"((function describe(value) {
    if (typeof value === "string")
        return '"' + Array.from({ length: value.length }, (_, at) => value.charCodeAt(at).toString(16)).join(" ") + '"';
    if (typeof value === "number") return Object.is(value, -0) ? "-0" : String(value);
    if (value === null || typeof value !== "object") return String(value);
    const isArray = Array.isArray(value);
    if (Object.getPrototypeOf(value) !== (isArray ? Array.prototype : Object.prototype)) return "<prototype>";
    const members = Reflect.ownKeys(value).map((key) => {
        const { value: member, writable, enumerable, configurable } = Object.getOwnPropertyDescriptor(value, key);
        const flags = [writable, enumerable, configurable].map((flag) => (flag ? "1" : "0")).join("");
        return `${describe(key)}${flags}:${describe(member)}`;
    });
    return (isArray ? "[" : "{") + members.join(",") + (isArray ? "]" : "}");
}))";

// Whether two values are alike in all of that, for values too large to describe.
constexpr const char* areAlike = R"((function alike(one, other) {
    if (typeof one !== typeof other) return false;
    if (typeof one === "number") return Object.is(one, other);
    if (one === null || typeof one !== "object" || other === null) return one === other;
    if (Array.isArray(one) !== Array.isArray(other)) return false;
    if (Object.getPrototypeOf(one) !== Object.getPrototypeOf(other)) return false;
    const [keys, otherKeys] = [Reflect.ownKeys(one), Reflect.ownKeys(other)];
    return keys.length === otherKeys.length && keys.every((key, at) => {
        const [member, otherMember] = [one, other].map((value) => Object.getOwnPropertyDescriptor(value, key));
        return key === otherKeys[at] && member.writable === otherMember.writable &&
            member.enumerable === otherMember.enumerable && member.configurable === otherMember.configurable &&
            alike(member.value, otherMember.value);
    });
}))";

// Builds on the engine's own thread, as the engine does. The checks that compare what it made are scripts of their
// own, which take a debug build most of a second for the largest values: their engine has a limit that a busy machine
// does not reach, so that only a fault of the builder fails them.
class JsonBuilders : public testing::Test {
protected:
    void SetUp() override {
        const ScopedTimeLimit checksLimit(60s);
        loop_.runAndWait([this] { js_ = JSContext::make(loop_); });
        ASSERT_TRUE(js_);
    }
    void TearDown() override {
        loop_.runAndWait([this] { js_.reset(); });
    }

    struct Outcome {
        QString value; // the description, or the failure
        int calls = 0;
        bool isAlikeParsed = false; // whether the value is the parse's
    };

    // What the builder makes of the text, a budget at a time.
    Outcome built(const QByteArray& text, qsizetype budget, bool isElements = false) {
        Outcome outcome;
        loop_.runAndWait([&] {
            JSJsonBuilder builder = isElements ? JSJsonBuilder::ofElements(*js_, text) : JSJsonBuilder(*js_, text);
            auto progress = JSJsonBuilder::Progress::underWay;
            while (progress == JSJsonBuilder::Progress::underWay && outcome.calls < 10'000'000) {
                progress = builder.build(budget);
                ++outcome.calls;
            }
            const bool isDone = progress == JSJsonBuilder::Progress::done;
            outcome.value = isDone ? described(builder.value(), text.size()) : "refused: " + builder.failure();
            if (isDone) {
                const JSValue parsed = js_->parseJson(isElements ? "[" + text + "]" : text);
                const JSValue alike = js_->call(js_->compiled(areAlike), {builder.value(), parsed});
                outcome.isAlikeParsed = alike.toBool().value_or(false);
            }
        });
        return outcome;
    }

    // What the engine's parse at once makes of it.
    QString parsed(const QByteArray& text) {
        QString value;
        loop_.runAndWait([&] {
            const JSValue parsed = js_->parseJson(text);
            value = parsed.tag() == JSTag::undefined ? "refused" : described(parsed, text.size());
        });
        return value;
    }

    void expectAlike(const QByteArray& text) {
        SCOPED_TRACE(text.left(200).toStdString());
        const QString expected = parsed(text);
        for (const qsizetype budget : {qsizetype{1}, qsizetype{7}, qsizetype{1} << 20}) {
            const Outcome outcome = built(text, budget);
            if (expected == "refused") {
                EXPECT_TRUE(outcome.value.startsWith("refused: ")) << outcome.value.toStdString();
            } else {
                EXPECT_EQ(outcome.value, expected);
                EXPECT_TRUE(outcome.isAlikeParsed);
            }
        }
    }

private:
    // A large value is only compared: its description would take the engine longer than a script may run.
    QString described(const JSValue& value, qsizetype size) {
        if (size >= qsizetype{16} << 10)
            return "made";
        const JSValue function = js_->compiled(describe);
        return js_->call(function, {value}).toString().value_or("<none>");
    }

    RunLoop loop_{"JsonBuilders"};
    std::unique_ptr<JSContext> js_;
};

TEST_F(JsonBuilders, MakeWhatTheEnginesParseMakes) {
    const QByteArray cases[] = {
        R"({"a":1,"b":2,"a":{"c":3},"b":[4]})",
        R"({"__proto__":{"polluted":true},"constructor":1,"hasOwnProperty":null})",
        R"({"b":1,"2":2,"1":3,"01":4,"4294967295":5,"4294967294":6,"-1":7,"":8})",
        R"({"\u00c3\u00a9":1,"é":2,"\u00e9":3,"\ud800":4,"a\u0000b":5})",
        R"([-0,0,-0.0,0.0,-0e5,1e400,-1e400,1e-400,-1e-400,4.9e-324,2.4e-324,2.5e-324,1.7976931348623157e308])",
        R"([1.7976931348623159e308,123456789012345678901234567890,0.1,0.30000000000000004,1E5,1e+5,1e-5,-1.5e3])",
        R"([9007199254740993,2147483647,2147483648,-2147483648,-2147483649,0.000001e-320,100000000000000000000e-420])",
        "[0." + QByteArray(3000, '0') + "1e3001, 1" + QByteArray(400, '0') + "e-400, 0e99999999999999999999]",
        R"(["\ud800","\udc00x","\ud83d\ude00","\ude00\ud83d","\ud83d","\u0000","\"\\\/\b\f\n\r\t","\u00FF\u0100\uFFFF"])",
        "[\"é😀中\", \"\xED\xA0\x80\", \"\xED\xBF\xBF\", \"\xF4\x8F\xBF\xBF\", \"\\ud83d\xED\xB8\x80\"]",
        " \t\n\r[ 1 , \"two\" ,\r\n{ \"three\" : [ ] } , true,false , null ] \n",
        R"([[[]],{},{"a":[{}]},[[1,[2,[3]]]],{"":{"":{"":""}}}])",
        "\"" + QByteArray(100'000, 'x') + "\"",
        "{\"" + QByteArray(5'000, 'k') + "\":\"" + QByteArray(50'000, 'v') + "\\n\"}",
        "7",
        "true",
        "null",
        "\"\"",
        "[]",
        "{}",
        QByteArray(200, '[') + QByteArray(200, ']'),
        // Refused
        "",
        " ",
        "[1,]",
        R"({"a":1,})",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[-a]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[tru]",
        "[truex]",
        "[true1]",
        "[nul]",
        "[Infinity]",
        "[NaN]",
        "{'a':1}",
        R"({"a" 1})",
        R"({"a":1 "b":2})",
        R"({a:1})",
        "[1 2]",
        "\"abc",
        R"("\x")",
        R"("\u12")",
        R"("\u12G4")",
        "\"a\x01\"",
        "\"tab\there\"",
        "[1]x",
        "[1]]",
        QByteArray("[1]\0", 4),
        R"({"a":1}})",
        "\f[]",
        "/*c*/[]",
        "[\"\xC0\x80\"]",
        "[\"\xFF\"]",
        "[\"\xE0\x80\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xE4\xB8\"]",
        "[\xC3\xA9]",
        "[1,\"",
        "{\"a\":",
        "{\"a\"",
        "[",
    };
    for (const QByteArray& text : cases)
        expectAlike(text);
}

// The inside of an array: its elements and the commas between them, as a nudge file's long nudges come.
TEST_F(JsonBuilders, MakeAnArrayOfElementsWithoutTheirBrackets) {
    for (const QByteArray& text :
         {QByteArray(R"( {"a":[1]} , "b",-0 )"), QByteArray("[]"), QByteArray(""), QByteArray("1,2"), QByteArray("1,"),
          QByteArray(",1"), QByteArray("1]"), QByteArray("1],[2"), QByteArray("1 2"), QByteArray("]")}) {
        SCOPED_TRACE(text.toStdString());
        const QString expected = parsed("[" + text + "]");
        for (const qsizetype budget : {qsizetype{1}, qsizetype{1} << 20}) {
            const QString value = built(text, budget, true).value;
            if (expected == "refused")
                EXPECT_TRUE(value.startsWith("refused: ")) << value.toStdString();
            else
                EXPECT_EQ(value, expected);
        }
    }
}

// A call reads about its budget, however deep or wide the text, and a long string waits for a call of its own. Each
// call makes progress.
TEST_F(JsonBuilders, ReadABudgetAtATime) {
    const QByteArray wide = "[" + QByteArray("{\"a\":[1,2,{\"b\":\"c\"}]},").repeated(10'000) + "0]";
    const Outcome outcome = built(wide, 4 << 10);
    EXPECT_TRUE(outcome.isAlikeParsed);
    EXPECT_GE(outcome.calls, wide.size() / (4 << 10));
    EXPECT_LE(outcome.calls, wide.size() / (4 << 10) + 2);

    const QByteArray longString = "[1,\"" + QByteArray(1 << 20, 's') + "\",2]";
    EXPECT_EQ(built(longString, 16).calls, 3) << "[1, then the string alone, then ,2]";
    EXPECT_EQ(built(longString, 4 << 20).calls, 1);
    const QByteArray plain = "[1,\"" + QByteArray(3 << 20, 's') + "\",2]";
    EXPECT_EQ(built(plain, 16).calls, 3) << "[1, then the string of plain ASCII whole, then ,2]";
    const QByteArray lettered = "[1,\"" + QByteArray("é").repeated(3 << 19) + "\",2]";
    EXPECT_EQ(built(lettered, 4 << 20).calls, 4) << "[1, then a MiB of the string in each, the last with ,2]";
    EXPECT_TRUE(built(lettered, 4 << 20).isAlikeParsed);
}

// A string of several MiB that is not plain ASCII is made a MiB at a time, and each part ends where a character or an
// escape does, wherever the MiB ends.
TEST_F(JsonBuilders, MakeALongStringInPartsThatSplitNoCharacter) {
    constexpr qsizetype mib = JSJsonBuilder::longestStep;
    const QByteArray pieces[] = {"é", "😀", "中", "\\n", "\\ud83d\\ude00", "\\u00e9", "\xED\xA0\x80", "\\\\", "\\\""};
    for (const QByteArray& piece : pieces) {
        for (const qsizetype shift : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(piece.toStdString() + " " + std::to_string(shift));
            const QByteArray inner = QByteArray(mib - shift, 'a') + piece.repeated(4) + QByteArray(mib, 'b') + piece;
            const QByteArray text = "{\"k\":\"" + inner + "\"}";
            EXPECT_TRUE(built(text, 1).isAlikeParsed);
        }
    }
}

TEST_F(JsonBuilders, RefuseWithTheReasonAndTheByte) {
    EXPECT_EQ(built(R"({"a":[1,2,}]})", 3).value, "refused: Unexpected token '}' at byte 10");
    EXPECT_EQ(built("[\"ok\", \"\xFF\"]", 1).value, "refused: Bad UTF-8 sequence at byte 8");
    EXPECT_EQ(built("[1] 2", 1).value, "refused: Unexpected data at the end at byte 4");
    const int depth = JSJsonBuilder::deepest + 1;
    EXPECT_EQ(built(QByteArray(depth, '[') + QByteArray(depth, ']'), 1 << 20).value,
              "refused: Nesting deeper than 8000 at byte 8000");
}

// The seeds of the fuzzers, which are nudges and nudge files as servers write them.
TEST_F(JsonBuilders, MakeWhatTheEnginesParseMakesOfTheFuzzersSeeds) {
    int count = 0;
    for (const QString folder : {"fuzz/seeds/nudge", "fuzz/seeds/nudge_file"}) {
        const QDir seeds(sourcePath(folder));
        for (const QString& name : seeds.entryList(QDir::Files)) {
            QFile file(seeds.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            expectAlike(text);
            // And damaged at each byte, a character replaced by one that JSON gives a meaning to.
            for (qsizetype at = 0; at < text.size(); at += 7) {
                QByteArray damaged = text;
                damaged[at] = "{}[],:\"\\0-e. x"[at % 14];
                expectAlike(damaged);
            }
            ++count;
        }
    }
    EXPECT_GE(count, 5);
}

} // namespace
} // namespace kestrelon::test

/*
 * Decodes JSON texts into a small struct through JsonReader and checks the values, the error kinds
 * and the key paths, then tests the bare parser and the number parser. decodeJson works through
 * Row::decode, which reads each key under a different policy, so the tests vary only the text. A
 * bad JSON text ends in a thrown DecodingError, whereas parseDouble answers a bad number with an
 * empty result.
 */
#include "support/JsonReader.h"
#include "support/NumberParsing.h"

#include "harness/Harness.h"

namespace kestrelon {
namespace {

using Kind = DecodingError::Kind;

struct Row {
    qint64 count;
    std::optional<QString> name;
    bool shown;
    std::optional<QList<qint64>> extras;

    static Row decode(const JsonReader& in) {
        // The braces fill the fields in their declared order, so the four reads must keep the
        // order of the struct.
        return {in.required<qint64>("count"), in.optional<QString>("name"), in.defaulted("shown", true),
                in.lenient<QList<qint64>>("extras")};
    }
};

TEST(JsonReader, ReadsRequiredOptionalDefaultedAndLenientKeys) {
    // 4.0 passes as the integer 4, and null counts as absent for the optional and the defaulted
    // key. One bad element, the text "2", costs the lenient key its whole list, not just that
    // element.
    const auto bare = decodeJson<Row>(R"({"count": 4.0, "name": null, "shown": null, "extras": [1, "2"]})");
    EXPECT_EQ(bare.count, 4);
    EXPECT_FALSE(bare.name);
    EXPECT_TRUE(bare.shown);
    EXPECT_FALSE(bare.extras);

    // The largest qint64 has to arrive exactly; a detour through double would round it up by one.
    // The empty name is a present value: an absent optional would not equal QString().
    const auto full = decodeJson<Row>(R"({"count": 9223372036854775807, "name": "", "shown": false, "extras": [1]})");
    EXPECT_EQ(full.count, std::numeric_limits<qint64>::max());
    EXPECT_EQ(full.name, QString());
    EXPECT_FALSE(full.shown);
    EXPECT_EQ(full.extras, QList<qint64>{1});
}

TEST(JsonReader, AnErrorCarriesItsKindAndKeyPath) {
    const std::tuple<const char*, Kind, const char*> cases[] = {
        {"{}", Kind::keyNotFound, "rows[1].count"},
        {R"({"count": null})", Kind::valueNotFound, "rows[1].count"},
        {R"({"count": true})", Kind::typeMismatch, "rows[1].count"},
        {R"({"count": "1"})", Kind::typeMismatch, "rows[1].count"},
        {R"({"count": 1.5})", Kind::dataCorrupted, "rows[1].count"},
        {R"({"count": 9223372036854775808})", Kind::dataCorrupted, "rows[1].count"},
        {R"({"count": 1, "shown": 0})", Kind::typeMismatch, "rows[1].shown"},
        {"[]", Kind::typeMismatch, "rows[1]"},
        {"{", Kind::dataCorrupted, ""},
    };
    for (const auto& [row, kind, path] : cases) {
        SCOPED_TRACE(row);
        try {
            // The case becomes the second element of the list, hence the paths at rows[1]. A lone
            // "{" breaks the whole document instead, so its path is empty.
            decodeJson<QMap<QString, QList<Row>>>(QString(R"({"rows": [{"count": 1}, %1]})").arg(row));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind, kind);
            EXPECT_EQ(error.path, path);
            EXPECT_TRUE(error.description().contains(path));
        }
    }
}

TEST(JsonReader, ParsesExactlyOneValue) {
    EXPECT_EQ(parseJson(R"( "a" )"), "a");
    EXPECT_TRUE(parseJson("null").isNull());
    // Inside added brackets "1, 2" would read as one list, yet it is two values and must fail. The
    // 100000 open brackets must end in an error too, not in an exhausted stack.
    for (const QString& text : {QString(), QString("1, 2"), QString("1], [2"), QString(100000, '[')})
        EXPECT_THROW(parseJson(text), DecodingError);
}

TEST(NumberParsing, TakesOnlyAWholeFiniteNumber) {
    const std::pair<QString, double> numbers[] = {
        {"12.5", 12.5}, {"-4", -4}, {"+.5", 0.5}, {"1e3", 1000}, {"0x10", 16}};
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(parseDouble(text), number) << qPrintable(text);
    // Blanks, units, a decimal comma and doubled signs are refused. 1e999 is well formed but
    // beyond the range of double, so it gives no value either.
    for (const QString text : {"", " 1", "1 ", "8px", "1,5", "--1", "+-1", "0x", "nan", "-inf", "1e999"})
        EXPECT_FALSE(parseDouble(text)) << qPrintable(text);
}

} // namespace
} // namespace kestrelon

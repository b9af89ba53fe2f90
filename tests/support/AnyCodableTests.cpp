/*
 * Pins down how AnyCodable stores, encodes, compares and hashes JSON values, using tables of
 * literals that are decoded from text or built directly.
 */
#include "support/AnyCodable.h"
#include "support/JsonReader.h"
#include "support/JsonWriter.h"

#include "harness/Harness.h"

#include <QDate>

namespace kestrelon {
namespace {

AnyCodable any(const char* json) {
    return decodeJson<AnyCodable>(json);
}

TEST(AnyCodable, KeepsTheKindOfEveryJsonValue) {
    // 9007199254740993 is 2^53 + 1, which a double would round, so it must stay an integer.
    // 18446744073709551616 is 2^64, too large for a long long, and becomes a double.
    const std::pair<const char*, QMetaType::Type> cases[] = {
        {"null", QMetaType::Nullptr},
        {"true", QMetaType::Bool},
        {"9007199254740993", QMetaType::LongLong},
        {"1.5", QMetaType::Double},
        {"18446744073709551616", QMetaType::Double},
        {R"("1")", QMetaType::QString},
        {R"([1, null, "a", []])", QMetaType::QVariantList},
        {R"({"a": {}, "b": null})", QMetaType::QVariantMap},
    };
    for (const auto& [json, type] : cases) {
        EXPECT_EQ(any(json).value().typeId(), type) << json;
        EXPECT_EQ(any(json).encode(), parseJson(json)) << json;
    }
    // A date has no JSON form, and it must be noticed inside a list too.
    EXPECT_THROW(AnyCodable(QVariantList{QDate(2024, 5, 1)}).encode(), EncodingError);
}

TEST(AnyCodable, EqualValuesHashAlikeAcrossKinds) {
    // A number equals the string that spells it, also within containers. The double 1.0 goes with
    // "1.0" and not with "1", so it differs from the integer 1 below.
    const std::pair<AnyCodable, AnyCodable> equal[] = {
        {any("1"), any(R"("1")")},
        {any("true"), any(R"("true")")},
        {any("null"), AnyCodable()},
        {any(R"("\u00e9")"), any(R"("e\u0301")")},
        {any(R"({"a": 1, "b": [2]})"), any(R"({"b": ["2"], "a": 1})")},
        {AnyCodable(0.0), AnyCodable(-0.0)},
        {AnyCodable(1.0), any(R"("1.0")")},
    };
    for (const auto& [left, right] : equal) {
        EXPECT_TRUE(left == right) << qPrintable(QDebug::toString(left.value()));
        // A hash table finds a key only if equal keys hash alike.
        EXPECT_EQ(qHash(left), qHash(right));
    }

    // Order counts in lists, though not in the objects above, and NaN differs even from itself.
    const std::pair<AnyCodable, AnyCodable> unequal[] = {
        {any("1"), AnyCodable(1.0)},
        {any("true"), any("1")},
        {any("null"), any(R"("")")},
        {any("[1, 2]"), any("[2, 1]")},
        {any("[1]"), any("[1, 1]")},
        {any("[]"), any("{}")},
        {any(R"({"a": 1})"), any(R"({"b": 1})")},
        {AnyCodable(qQNaN()), AnyCodable(qQNaN())},
    };
    for (const auto& [left, right] : unequal)
        EXPECT_FALSE(left == right) << qPrintable(QDebug::toString(left.value()));
}

} // namespace
} // namespace kestrelon

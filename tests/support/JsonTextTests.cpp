/*
 * Checks the way from Qt values to JSON text and back, and the wording of an error type.
 * toJSONString gives an optional text that is empty on failure. For plain values and JSON objects
 * the failure is then looked for on stdout, for a QVariantMap with expectError.
 * jsonStringToDictionary goes the other way and accepts nothing but an object.
 */
#include "support/JsonReader.h"
#include "support/JsonText.h"

#include "harness/Harness.h"

#include <kestrelon/KestrelonEngagementError.h>

#include <QDateTime>
#include <QUrl>

namespace kestrelon {
namespace {

TEST(JsonText, WritesBareScalarsAsLiterals) {
    EXPECT_EQ(toJSONString(42), "42");
    EXPECT_EQ(toJSONString(std::optional<QString>()), "null");
    EXPECT_EQ(toJSONString(QVariant(true)), "true");
    EXPECT_EQ(toJSONString(QStringList{"a", "b"}), R"(["a","b"])");
    EXPECT_EQ(toJSONString(QMap<QString, double>{{"x", 1.5}}), R"({"x":1.5})");

    // The null character is appended on its own because QString stops reading a C string at the
    // first one. The literal must escape the line break and still parse back to the same text.
    const QString hostile = QString("\"); alert('\\\n") + QChar(0) + "😀";
    const QString literal = toJSONString(hostile).value();
    EXPECT_FALSE(literal.contains('\n'));
    EXPECT_EQ(parseJson(literal), hostile);
}

TEST(JsonText, ANonFiniteNumberGivesNoTextAndTwoPrintedLines) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(toJSONString(QMap<QString, double>{{"x", qQNaN()}}));
    EXPECT_FALSE(toJSONString(QJsonObject{{"frame", QJsonArray{1, qInf()}}}));
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
    // Each failing call prints one line with either prefix, so two calls give two of both. The
    // line break in the second pattern proves that the object starts a line of its own.
    EXPECT_EQ(printed.count("Failed to encode object to JSON: "), 2);
    EXPECT_EQ(printed.count("\nObject being encoded: "), 2);
}

TEST(JsonText, ADictionaryCarriesDatesUrlsAndBytesAsText) {
    // 12:20:30 at an offset of 7200 seconds is 10:20:30 in UTC, which is what the text must show.
    const QDateTime date(QDate(2024, 5, 1), QTime(12, 20, 30), Qt::OffsetFromUTC, 7200);
    const QVariantMap dictionary{
        {"url", QUrl("https://example.com/a b")},
        {"bytes", QByteArray("hi")},
        {"deep", QVariantHash{{"list", QVariantList{date, 1, QVariant()}}}},
    };
    // Bytes turn into base64, the blank in the URL into %20 and the invalid QVariant into null.
    // The keys come out sorted, not in the order in which they were given.
    EXPECT_EQ(toJSONString(dictionary),
              R"({"bytes":"aGk=","deep":{"list":["2024-05-01T10:20:30Z",1,null]},"url":"https://example.com/a%20b"})");
}

TEST(JsonText, ADictionaryCarriesTypedListsAndMaps) {
    // fromValue keeps each container under its own C++ type instead of QVariantList or
    // QVariantMap, so the encoder has to look inside typed containers too, down to the URL within
    // a list of maps.
    const QVariantMap dictionary{
        {"ids", QVariant::fromValue(QList<int>{1, 2})},
        {"items", QVariant::fromValue(QList<QVariantMap>{{{"url", QUrl("https://a.test")}}})},
        {"names", QVariant::fromValue(QMap<QString, QString>{{"de", "Hallo"}})},
    };
    EXPECT_EQ(toJSONString(dictionary), R"({"ids":[1,2],"items":[{"url":"https://a.test"}],"names":{"de":"Hallo"}})");
}

TEST(JsonText, ADictionaryThatJsonCannotCarryIsLogged) {
    // A non-finite number is reported with its value, a type without a JSON form such as QPoint
    // with a general message.
    EXPECT_FALSE(toJSONString(QVariantMap{{"a", QVariantList{-qInf()}}}));
    test::expectError("Error converting dictionary to JSON: Non-finite floating point value encountered: -inf");
    EXPECT_FALSE(toJSONString(QVariantMap{{"a", QPoint(1, 2)}}));
    test::expectError(
        "Error converting dictionary to JSON: Failed to serialize JSON: Unable to serialize Dict to JSON");
}

TEST(JsonText, OnlyAnObjectBecomesADictionary) {
    EXPECT_EQ(jsonStringToDictionary(R"({"a": 1})"), (QVariantMap{{"a", 1}}));
    // The number is the count of messages expected. A list gives no dictionary but stays silent,
    // while null, a bare number and broken text print one message each. Only the first pair is
    // spelled out, as it settles the type of the others.
    for (const auto& [text, lines] : {std::pair{"[1]", 0}, {"null", 1}, {"3", 1}, {"{", 1}}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(jsonStringToDictionary(text));
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(printed.count("Error converting string to dictionary: "), lines) << text;
    }
}

TEST(KestrelonEngagementError, DescribesItselfWithOrWithoutItsPayload) {
    using Error = KestrelonEngagementError;
    EXPECT_EQ(Error::httpError(404).description(), "HTTP error with status code: 404");
    // The payload "why" stays out of the description, unlike the status code above.
    EXPECT_EQ(Error(Error::Kind::failedToCaptureScreen, "why").description(), "Failed to capture screen");
    EXPECT_STREQ(Error(Error::Kind::dataConversionFailed).what(), "Failed to convert data");
}

} // namespace
} // namespace kestrelon

#include "harness/Harness.h"

#include "support/Graphemes.h"

namespace kestrelon::test {
namespace {

TEST(Graphemes, EachIsOneWhateverItFollows) {
    const QStringList graphemes = {"a",        "\r\n", "e" + QString(40, u'\u0301'), "😀",
                                   "👍🏽", "🇸🇪",   "👨‍👩‍👧"};
    for (const QString& first : graphemes) {
        for (const QString& second : graphemes) {
            const QString text = first + second + first;
            EXPECT_EQ(graphemeCount(text), 3) << text.toStdString();
            EXPECT_EQ(truncatedPrefix(text, 2), first + second);
            EXPECT_EQ(truncatedSuffix(text, 2), second + first);
        }
    }
}

} // namespace
} // namespace kestrelon::test

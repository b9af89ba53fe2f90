#include "harness/Harness.h"

#include "support/Graphemes.h"
#include "support/ShownText.h"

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
            // Only the start of a long text is looked at, and a plain start is counted apart.
            const QString many = "ab" + (first + second).repeated(40);
            EXPECT_EQ(truncatedPrefix(many, 5), "ab" + first + second + first);
            EXPECT_EQ(graphemeCount(many), 82);
            EXPECT_EQ(hasMoreGraphemesThan(many, 81), true);
            EXPECT_EQ(hasMoreGraphemesThan(many, 82), false);
        }
    }
}

// A long text is cut between two graphemes, however the last one before the cut is made up.
TEST(Graphemes, ALongTextIsCutBetweenTwoOfThem) {
    const QString ellipsis(QChar(0x2026));
    const QStringList lasts = {"🇸🇪", "👨‍👩‍👧", "👍🏽", "e" + QString(3, u'\u0301'), "😀", "\r\n"};
    for (const QString& last : lasts) {
        for (qsizetype past = 0; past <= last.size(); ++past) {
            // The cut falls `past` units into the last grapheme. A flag comes before it, so that regional indicators
            // are paired from the start of their run.
            const QString start = QString(maxShownTextLength - past - 4, u'a') + "🇯🇵";
            const QString text = start + last + "🇸🇪" + QString(100, u'z');
            EXPECT_EQ(shownText(text), (past == last.size() ? start + last : start) + ellipsis)
                << qPrintable(last) << " cut after " << past;
        }
    }
    EXPECT_EQ(shownText(QString(maxShownTextLength, u'a') + "\u0301" + QString(10, u'b')),
              QString(maxShownTextLength - 1, u'a') + ellipsis);
    EXPECT_EQ(shownText(QString(maxShownTextLength, u'a') + "b"), QString(maxShownTextLength, u'a') + ellipsis);
    EXPECT_EQ(shownText(QString(maxShownTextLength, u'a')), QString(maxShownTextLength, u'a'));
}

} // namespace
} // namespace kestrelon::test

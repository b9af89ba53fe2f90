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

// Each change is counted as a whole count would, also where it joins graphemes or parts them, and a key at the end of
// a long text counts only what is around it.
TEST(Graphemes, ATallyCountsWhatChangedAsAWholeCountWould) {
    const QString start = QString("line of text\n").repeated(10'000);
    const QStringList texts = {
        start,
        start + "a",
        start + "ab",
        start + "ab\u0301", // a mark joins the letter before it
        start + "ab\u0301\r",
        start + "ab\u0301\r\n", // a line feed joins the carriage return
        start + "ab\u0301\r\n👨👩",
        start + "ab\u0301\r\n👨\u200d👩", // a joiner makes one of two
        start + "ab\u0301\r\n🇸🇪🇯",
        start + "ab\u0301\r\n🇸🇪🇯🇵",
        "🇸" + start + "ab\u0301\r\n🇸🇪🇯🇵", // every flag after it pairs anew
        "x" + start + "ab\u0301\r\n🇸🇪🇯🇵",
        "x" + start.left(5000) + "é\u0301" + start.mid(5000),
        "x" + start.left(5000) + start.mid(5001),
        {},
        "again",
    };
    GraphemeTally tally;
    for (const QString& text : texts) {
        EXPECT_EQ(tally.count(text), graphemeCount(text)) << qPrintable(text.right(12));
        EXPECT_EQ(tally.count(QString(text.constData(), text.size())), graphemeCount(text));
        EXPECT_EQ(tally.lastCounted(), 0);
    }

    tally.count(start);
    for (const char* key : {"a", "b", "\u0301", "\n", "😀"}) {
        tally.count(start + QString::fromUtf8(key));
        EXPECT_LT(tally.lastCounted(), 200) << key;
    }
}

} // namespace
} // namespace kestrelon::test

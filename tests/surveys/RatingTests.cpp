/*
 * Shows rating questions with stars, numbers, nps and emojis on a SurveyScreen and checks their
 * answers, labels, keyboard use and geometry. Everything is read from accessibility elements:
 * ticked buttons through checkedLabels, positions through their frames. The position checks count
 * on a screen 360 points wide with a padding of 12, so the content runs from 12 to 348.
 */
#include "SurveyScreen.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kestrelon {
namespace {

using namespace test;

// How many buttons each row holds, from the top.
QList<int> rowLengths(const SurveyScreen& screen) {
    // Buttons in one row share their top edge, so counting by that edge gives the row lengths, and
    // the sorted keys of QMap put the rows from top to bottom. Without buttons the list is empty.
    QMap<double, int> rows;
    for (const AccessibilityElement& button : screen.elements(AccessibilityRole::button))
        ++rows[button.frame.top()];
    return rows.values();
}

TEST(Rating, EachScaleWritesItsAnswerOnEveryClickAndRestoresIt) {
    // Stars are ticked up to the chosen one, so a value of 2 ticks two labels; the other scales
    // tick just the chosen button. The nps answer has no stringResponse, and the emoji answer has
    // no max.
    const std::tuple<const char*, int, const char*, const char*, QStringList> cases[] = {
        {"stars",
         5,
         "2 of 5 stars",
         R"({"type": "number", "blockId": "q", "value": 2, "stringResponse": "⭐", "max": 5})",
         {"1 of 5 stars", "2 of 5 stars"}},
        {"numbers",
         7,
         "7",
         R"({"type": "number", "blockId": "q", "value": 7, "stringResponse": "7", "max": 7})",
         {"7"}},
        {"nps", 10, "0", R"({"type": "nps", "blockId": "q", "value": 0, "max": 10})", {"0"}},
        {"emojis", 5, "🙁", R"({"type": "string", "blockId": "q", "value": 2, "stringResponse": "🙁"})", {"🙁"}},
    };
    for (const auto& [type, options, choice, answer, checked] : cases) {
        SCOPED_TRACE(type);
        {
            const SurveyScreen screen({ratingJson("q", type, options)});
            EXPECT_EQ(screen.checkedLabels(), QStringList());
            screen.click(choice);
            // A second click on the same choice sends the answer again and does not untick it.
            screen.click(choice);
            EXPECT_THAT(screen.sent, testing::ElementsAre(json(answer), json(answer)));
            EXPECT_EQ(screen.checkedLabels(), checked);
        }
        const SurveyScreen restored({ratingJson("q", type, options)},
                                    {.responses = QString(R"({"q": %1})").arg(answer)});
        EXPECT_EQ(restored.checkedLabels(), checked);
        // Showing a stored answer must not count as giving it.
        EXPECT_TRUE(restored.sent.isEmpty());
    }
}

TEST(Rating, TheHostCanTranslateNumbersAndStars) {
    class Translator : public QTranslator {
        QString translate(const char*, const char* text, const char*, int) const override {
            // The numbered placeholders let a translation put the total first: star 1 of 2 becomes
            // "of 2: 1". Other texts get a null string, for which Qt falls back to the source
            // text.
            return QHash<QString, QString>{{"%lld", "#%lld"}, {"%lld of %lld stars", "of %2$lld: %1$lld"}}.value(text);
        }
    } translator;
    // The translator removes itself from the application when it is destroyed at the end of the
    // test.
    QCoreApplication::installTranslator(&translator);

    const SurveyScreen screen({ratingJson("a", "numbers", 2), ratingJson("b", "stars", 2)});
    EXPECT_EQ(screen.labels(), (QStringList{"#1", "#2", "of 2: 1", "of 2: 2"}));
}

TEST(Rating, CanBeAnsweredFromTheKeyboard) {
    const SurveyScreen screen({ratingJson("q", "numbers", 5)});
    screen.host().setFocus();
    screen.pressKey(Qt::Key_Tab);
    screen.pressKey(Qt::Key_Space);
    // The first value is read, not assumed; what counts is that one more Tab leads to the next
    // higher number.
    const qint64 first = screen.store->numberRating("q").value();
    screen.pressKey(Qt::Key_Tab);
    screen.pressKey(Qt::Key_Space);
    EXPECT_EQ(screen.store->numberRating("q"), first + 1);
}

TEST(Rating, RowsFollowTheWidthOfTheFormFactorAndOddCountsStaySane) {
    // A modal takes seven buttons a row, the popover only six. Numbers fill row by row, 10 as 7
    // and 3, but nps starts at 0 and evens out its rows: 10 gives eleven buttons as 6 and 5, not 7
    // and 4. So 0 still gives one nps button, while -3 gives none. The huge count ends at 14 rows
    // of 7 and one of 2, 100 buttons.
    const std::tuple<const char*, qint64, QJsonObject, QList<int>> cases[] = {
        {"stars", 7, modalJson(), {7}},
        {"stars", 7, popoverJson(), {6, 1}},
        {"numbers", 10, modalJson(), {7, 3}},
        {"nps", 10, modalJson(), {6, 5}},
        {"nps", 5, modalJson(), {6}},
        {"nps", 20, modalJson(), {7, 7, 7}},
        {"nps", 0, modalJson(), {1}},
        {"stars", 0, modalJson(), {}},
        {"nps", -3, modalJson(), {}},
        {"numbers", std::numeric_limits<qint64>::max(), modalJson(), QList<int>(14, 7) << 2},
    };
    for (const auto& [type, options, formFactor, rows] : cases)
        EXPECT_EQ(rowLengths(SurveyScreen({ratingJson("q", type, options)}, {formFactor})), rows) << type << options;

    EXPECT_EQ(rowLengths(SurveyScreen({ratingJson("q", "emojis", 5, {{"emojis", 3}})})), QList<int>());
    // Even a negative width leaves room for one button a row, so two stars take two rows.
    EXPECT_EQ(rowLengths(SurveyScreen({ratingJson("q", "stars", 2)},
                                      {.theme = themeJson("lightMode", {{"--modal-width", -9}})})),
              (QList<int>{1, 1}));
}

TEST(Rating, OneRowFillsTheWidthAboveItsLabelsAndWrappedRowsAreCentredBetweenThem) {
    const QJsonObject labels{{"lowerLabel", "Low"}, {"upperLabel", "High"}};
    {
        const SurveyScreen screen({ratingJson("q", "numbers", 4, labels)});
        EXPECT_EQ(screen.frame("1").left(), 12);
        EXPECT_EQ(screen.frame("4").right(), 348);
        // From 12 to 348 there are 336 points. Three gaps of 8 leave 312 for four buttons, 78
        // each.
        EXPECT_EQ(screen.frame("2").width(), 78);
        EXPECT_EQ(screen.frame("Low").top(), screen.frame("1").bottom() + 8);
        EXPECT_NEAR(screen.frame("High").right(), 348, 1);
    }
    const SurveyScreen screen({ratingJson("q", "nps", 10, labels)});
    EXPECT_EQ(screen.frame("10").width(), 37);
    // The second row holds 6 to 10, so 8 is its middle button and has to stand at half of the 360
    // points. A row aligned to one side would miss that.
    EXPECT_NEAR(screen.frame("8").center().x(), 180, 0.5);
    // With several rows the lower label moves above the first one and the upper label below the
    // last.
    EXPECT_EQ(screen.frame("Low").bottom() + 8, screen.frame("0").top());
    EXPECT_EQ(screen.frame("High").top(), screen.frame("10").bottom() + 8);
}

TEST(Rating, RightToLeftAScaleRunsFromTheRightWithItsLowerLabelThere) {
    const QString hebrewLow = QString::fromUtf8("\u05E0\u05DE\u05D5\u05DA");
    const QString hebrewHigh = QString::fromUtf8("\u05D2\u05D1\u05D5\u05D4");
    // The labels come in a left-to-right and a right-to-left script, because the direction of
    // their letters must not decide on which side they stand.
    for (const auto& [low, high] : {std::pair<QString, QString>("Low", "High"), std::pair(hebrewLow, hebrewHigh)}) {
        SCOPED_TRACE(low.toStdString());
        const QJsonObject labels{{"lowerLabel", low}, {"upperLabel", high}};
        {
            SurveyScreen screen({ratingJson("q", "numbers", 4, labels)});
            // The direction changes after the questions are built, so the views already shown have
            // to mirror themselves.
            screen.window().setLayoutDirection(Qt::RightToLeft);
            EXPECT_EQ(screen.frame("1").right(), 348);
            EXPECT_EQ(screen.frame("4").left(), 12);
            EXPECT_GT(screen.frame("2").left(), screen.frame("3").right());
            EXPECT_NEAR(screen.frame(low).right(), 348, 1);
            EXPECT_NEAR(screen.frame(high).left(), 12, 1);
            EXPECT_EQ(screen.frame(low).top(), screen.frame("1").bottom() + 8);
        }
        // Over several rows the first one holds the lowest numbers, from the right, under the lower label.
        SurveyScreen screen({ratingJson("q", "nps", 10, labels)});
        screen.window().setLayoutDirection(Qt::RightToLeft);
        EXPECT_GT(screen.frame("0").left(), screen.frame("1").right());
        EXPECT_NEAR(screen.frame(low).right(), 348, 1);
        EXPECT_NEAR(screen.frame(high).left(), 12, 1);
        // Only left and right are swapped: the lower label stays above the first row and the upper
        // one below the last.
        EXPECT_EQ(screen.frame(low).bottom() + 8, screen.frame("0").top());
        EXPECT_EQ(screen.frame(high).top(), screen.frame("10").bottom() + 8);
    }
}

} // namespace
} // namespace kestrelon

// A Hebrew survey in an app that runs from right to left, answered as its user would.

#include "Journey.h"

#include <QGuiApplication>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

class RightToLeftApp : public Journey {
protected:
    RightToLeftApp() { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }
    ~RightToLeftApp() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    QRectF card() const { return screen.frame("nudgeView"); }
};

const QString title = QString::fromUtf8(
    "\u05DB\u05DE\u05D4 \u05E4\u05E2\u05DE\u05D9\u05DD \u05D0\u05EA\u05DD \u05D9\u05D5\u05E6\u05D0\u05D9\u05DD?");
const QString daily = QString::fromUtf8("\u05DB\u05DC \u05D9\u05D5\u05DD");
const QString latin = "Only on weekends!";
const QString send = QString::fromUtf8("\u05E9\u05DC\u05D7");

TEST_F(RightToLeftApp, AHebrewSurveyRunsFromTheRightAndItsAnswersReachTheEngine) {
    start({step(title, modalJson(),
                {listJson("often", {daily, latin}), ratingJson("mood", "numbers", 5), buttonJson(send, "complete")})});
    const QRectF nudge = card();
    // The title begins at the right, the close button is in the top left corner, and the scale runs from the right.
    EXPECT_NEAR(screen.frame(title).right(), nudge.right() - 12, 1);
    EXPECT_LT(screen.frame("Close").right(), nudge.center().x());
    EXPECT_GT(screen.frame("1").left(), screen.frame("2").right());
    EXPECT_GT(screen.frame("4").left(), screen.frame("5").right());

    tap(latin);
    tap("2");
    tap(send);
    EXPECT_THAT(story(), ElementsAre("Viewed 0", "Answered often=1", "Answered mood=2", "Completed 0"));
}

} // namespace
} // namespace kestrelon::test

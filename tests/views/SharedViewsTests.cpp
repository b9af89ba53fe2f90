/*
 * Checks three shared views by their geometry: a path by the points it contains, tap areas by who
 * receives a click, and a tooltip by the frame of its text.
 */
#include "harness/ViewHarness.h"
#include "views/shared/RoundedCorner.h"
#include "views/shared/SafeAreaTapAreas.h"
#include "views/shared/TooltipBubble.h"

namespace kestrelon::test {
namespace {

TEST(SharedViews, RoundedCornerLeavesTheOtherCornersSquare) {
    const QPainterPath path = RoundedCorner(20, Corner::left).path({0, 0, 100, 100});
    // The point (1, 1) is about 26.9 away from the corner circle's centre at (20, 20), so a radius
    // of 20 leaves it outside.
    EXPECT_FALSE(path.contains(QPointF(1, 1)) || path.contains(QPointF(1, 99)));
    EXPECT_TRUE(path.contains(QPointF(99, 1)) && path.contains(QPointF(99, 99)));
}

TEST(SharedViews, SafeAreaTapAreasTakeOnlyTheInsetThatHasAnAction) {
    QStringList taps;
    const View areas = GeometryReader(
        [&](const GeometryProxy& geometry) { return SafeAreaTapAreas(geometry, [&] { taps << "top"; }); });
    const ViewHarness harness(ColorView(Qt::white).onTapGesture([&] { taps << "below"; }).overlay(areas));
    harness.host().setSafeAreaInsets({0, 47, 0, 34});

    // With a top inset of 47, 46 is just inside it and 48 just below. The last click is meant for
    // the bottom inset, which has no action, so the view underneath gets it.
    for (const double y : {46, 48, 840})
        harness.click(QPointF(200, y));
    EXPECT_THAT(taps, testing::ElementsAre("top", "below", "below"));
}

TEST(SharedViews, ATooltipBubbleWrapsAboveItsView) {
    const QString text = "A message that is far too long to fit on one line";
    const ViewHarness harness(ColorView(Qt::gray)
                                  .frame({.height = 44})
                                  .overlay(TooltipBubble(true, text, Qt::white, Qt::black, 14), Alignment::top));
    // On one line the text would be wider than this, so the limit holds only if it wraps.
    EXPECT_LE(harness.frame(text).width(), 226);
    EXPECT_NEAR(harness.frame(text).top(), 400 - 50 + 8, 0.5);
    EXPECT_NEAR(harness.frame(text).center().x(), 195, 0.5);
}

} // namespace
} // namespace kestrelon::test

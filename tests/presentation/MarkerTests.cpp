/*
 * Checks where markers and pointers land, what they paint and which clicks they take. The views
 * are built straight on the overlay of the active window, without rendering a nudge, and are given
 * a target or nudge rectangle by hand. Frames are then compared in window coordinates, while
 * colours are read from the composed screen. Both kinds of view report taps to one counter, so a
 * test can tell a click that a sign took from one that went through to the host.
 */
#include "PresentationTest.h"

#include "platform/host/Views.h"

#include "harness/LoopbackServer.h"
#include "presentation/EngagementWindow.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"

#include <QBuffer>
#include <QPushButton>

namespace kestrelon::test {
namespace {

using Placement = NudgeAnchoredPosition::Placement;

class Markers : public PresentationTest {
protected:
    // Runs after the look was resolved from the theme and paints over its colours, so one blue
    // stands for whichever part of a sign a sample point hits.
    Markers() { look.accentColor = look.backgroundPrimaryColor = look.beacon.backgroundColor = Qt::blue; }

    // The default target ends at x = 180 and has its middle at y = 320; the expected frames below
    // are worked out from these. The view is positioned before it is returned, so its frame can be
    // read at once.
    std::unique_ptr<MarkerView> marker(const QJsonObject& json, const QRectF& target = {100, 300, 80, 40}) {
        auto view = std::make_unique<MarkerView>(layer, decoded<MarkerContainer>(json), look, [this] { ++taps; });
        view->updatePosition(target, layer.rect());
        return view;
    }
    // The nudge is 250 by 100 at (100, 300), so its right edge is at 350 and its bottom edge at
    // 400. The arrow's point is counted from the nudge's origin.
    std::unique_ptr<PointerView> pointer(Pointer kind, Placement placement, std::optional<QPointF> arrow) {
        auto view = std::make_unique<PointerView>(layer, nullptr, kind, look, [this] { ++taps; });
        view->updatePosition({.x = 100, .y = 300, .placement = placement, .arrow = arrow}, {100, 300, 250, 100});
        return view;
    }
    // Compares the composed screen with a picture of the host alone, so it notices a drawn pixel
    // of whatever colour.
    bool isDrawnAt(QPoint point) const { return screen.pixel(point) != snapshot(host.get()).pixelColor(point); }

    PassThroughView& layer = manager().activeWindow()->rootView();
    NudgeTheme look = NudgeTheme::resolve(theme, std::nullopt, FormFactorType::tooltip);
    int taps = 0;
};

QJsonObject positioned(const QString& side, const QString& x, const QString& y) {
    return {{"positioning", QJsonObject{{"position", side}, {"offset", QJsonObject{{"x", x}, {"y", y}}}}}};
}

TEST_F(Markers, AMarkerSitsBesideItsTargetOrOverIt) {
    // On the right, the marker's centre is 12 beyond the target's edge whatever its size: 180 + 12
    // = 192, so a width of 20 starts at 182 and a width of 32 at 176. An offset of "4" to the left
    // moves it from 78 to 74, while "4px" counts as no offset. Huge offsets stop at the window's
    // edge.
    const std::pair<QJsonObject, QRectF> cases[]{
        {markerJson(), {182, 310, 20, 20}},
        {markerJson("icon", {{"icon", "lightBulb"}, {"width", 32}}), {176, 304, 32, 32}},
        {markerJson("image", {{"source", ""}, {"width", 10}}), {187, 315, 10, 10}},
        {markerJson("beacon", positioned("left", "4", "-10")), {74, 300, 20, 20}},
        {markerJson("beacon", positioned("left", "4px", "0")), {78, 310, 20, 20}},
        {markerJson("beacon", positioned("left", "1e300", "-1e300")), {0, 0, 20, 20}},
        {markerJson("beacon", {{"elementIsMarker", true}}), {100, 300, 80, 40}},
    };
    // The file names the sides as they are on the screen, so a right-to-left window keeps them.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        host->setLayoutDirection(direction);
        for (const auto& [json, frame] : cases)
            EXPECT_EQ(marker(json)->frame(), frame) << direction;
    }
    host->setLayoutDirection(Qt::LeftToRight);
    // Without room on its side, on the other one; without room on either, inside the window over the target.
    EXPECT_EQ(marker(markerJson(), {330, 300, 60, 40})->frame(), QRectF(308, 310, 20, 20));
    // The target spans all 390 points, so neither side has room and the marker is held at the left
    // edge.
    EXPECT_EQ(marker(markerJson("beacon", positioned("left", "0", "0")), {0, 300, 390, 40})->frame(),
              QRectF(0, 310, 20, 20));
    // The offset asks for a centre at 824 + 30 = 854, below the window's 844, so the marker stops
    // at 844 - 20 = 824.
    EXPECT_EQ(marker(markerJson("beacon", positioned("right", "0", "30")), {100, 804, 80, 40})->frame(),
              QRectF(182, 824, 20, 20));

    const auto overNothing = marker(markerJson("beacon", {{"elementIsMarker", true}}), {50, 60, 0, 0});
    // A target without a size still gets a frame of 1 by 1 centred on its point, but nothing is
    // painted there.
    EXPECT_EQ(overNothing->frame(), QRectF(49.5, 59.5, 1, 1));
    EXPECT_FALSE(isDrawnAt({50, 60}));
}

TEST_F(Markers, ABeaconPulsesBeyondItsFrameButOnlyItsFrameTakesClicks) {
    const QRect button = frameInWindow(host->primaryButton);
    // The target is a point, so the beacon starts just right of the button's centre. One sample
    // lies within its frame and the other 8 to the left of it, both over the button, so a click
    // that passes through has something to reach.
    auto beacon = marker(markerJson(), {button.center(), QSize(0, 0)});
    const QPoint dot = beacon->frame().topLeft().toPoint() + QPoint(8, 8);
    const QPoint beside = dot - QPoint(16, 0);
    EXPECT_EQ(screen.pixel(dot), QColor(Qt::blue));
    // A pulse takes 1.5 seconds and reaches the outer point halfway. The second round shows that
    // it repeats.
    for (int pulse = 0; pulse < 2; ++pulse) {
        EXPECT_FALSE(isDrawnAt(beside));
        advanceClock(0.75s);
        EXPECT_TRUE(isDrawnAt(beside));
        advanceClock(0.75s);
    }

    EXPECT_TRUE(clickReachesHost(beside));
    EXPECT_FALSE(clickReachesHost(dot));
    beacon->setHidden(true);
    EXPECT_TRUE(clickReachesHost(dot));
    // Of the three clicks only the one on the visible frame counts: the pulse outside it and the
    // hidden beacon let theirs through.
    EXPECT_EQ(taps, 1);

    beacon->setHidden(false);
    beacon.reset();
    EXPECT_TRUE(overlayWidgets().isEmpty());
}

TEST_F(Markers, AnImageMarkerShowsItsPictureOrFallsBackToASymbol) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer png;
    red.save(&png, "PNG");
    LoopbackServer server;
    server.respond("/red.png", {.body = png.data(), .contentType = "image/png"});
    const QString unreachable = LoopbackServer::deadOrigin() + "/red.png";
    // Announced before the views are made, because the failing load reports an error that names
    // its source.
    expectError("Error loading image from source " + unreachable);

    const std::pair<QString, QColor> cases[]{{server.origin() + "/red.png", Qt::red},
                                             {server.origin() + "/no-image", Qt::blue},
                                             {unreachable, Qt::blue},
                                             {QString(unreachable).replace("//", "//user:secret@"), Qt::blue},
                                             {"", Qt::blue}};
    for (const auto& [source, color] : cases) {
        const auto view = marker(markerJson("image", {{"source", source}, {"width", 40}}));
        const QPointF point = view->frame().center() - QPointF(12, 0);
        // Pictures arrive asynchronously, so the pixel is polled until it has the expected colour.
        EXPECT_TRUE(waitUntil([&, color = color] { return screen.pixel(point) == color; })) << qPrintable(source);
    }
    // One source carries a user name and password, and its failed load must not put the password
    // in the log.
    EXPECT_FALSE(wasLogged("secret"));
}

TEST_F(Markers, APointerSitsOnTheEdgeThatFacesTheTarget) {
    // A nudge placed on top has its arrow on its bottom edge: 100 + 40 gives x = 140, and y = 399
    // overlaps the edge at 400 by one point. Below the target it is 300 - 12 + 1 = 289. The frame
    // stays 24 by 12 for sideways arrows too.
    const std::tuple<Placement, QPointF, QPointF> arrows[]{
        {Placement::top, {40, 0}, {140, 399}},      {Placement::top, {0, 0}, {112, 399}},
        {Placement::topStart, {0, 0}, {112, 399}},  {Placement::topEnd, {0, 0}, {88, 399}},
        {Placement::bottom, {40, 0}, {140, 289}},   {Placement::bottomStart, {0, 0}, {112, 289}},
        {Placement::bottomEnd, {0, 0}, {88, 289}},  {Placement::right, {0, 0}, {83, 300}},
        {Placement::rightStart, {0, 0}, {83, 324}}, {Placement::rightEnd, {0, 80}, {83, 368}},
        {Placement::left, {0, 30}, {343, 330}},     {Placement::leftStart, {0, 30}, {343, 342}},
        {Placement::leftEnd, {0, 0}, {343, 276}},
    };
    for (const auto& [placement, arrow, origin] : arrows)
        EXPECT_EQ(pointer(Pointer::arrow, placement, arrow)->frame(), QRectF(origin, QSizeF(24, 12)));
    EXPECT_EQ(pointer(Pointer::beacon, Placement::bottom, QPointF(40, 0))->frame(), QRectF(140, 284, 16, 16));
    EXPECT_EQ(pointer(Pointer::none, Placement::top, QPointF(40, 0))->frame(), QRectF(140, 400, 0, 0));
    // Without an arrow point there is nothing to place, and the frame is empty.
    EXPECT_EQ(pointer(Pointer::arrow, Placement::top, std::nullopt)->frame(), QRectF());
}

TEST_F(Markers, AnArrowPointsAtTheTargetAndOnlyABeaconAnswersATap) {
    const std::pair<Placement, QPointF> directions[]{
        {Placement::top, {0, 1}}, {Placement::right, {-1, 0}}, {Placement::bottom, {0, -1}}, {Placement::left, {1, 0}}};
    for (const auto& [placement, forwards] : directions) {
        const auto arrow = pointer(Pointer::arrow, placement, QPointF(40, 40));
        // Swapping x and y turns the direction into the sideways axis. At 8 off the middle line
        // the arrow is still wide enough near its base but not near its tip, so the two samples
        // tell which way it points.
        const QPointF aside = arrow->frame().center() + 8 * forwards.transposed();
        EXPECT_EQ(screen.pixel(aside - 4 * forwards), QColor(Qt::blue));
        EXPECT_NE(screen.pixel(aside + 4 * forwards), QColor(Qt::blue));
        screen.click(arrow->frame().center());
    }
    EXPECT_EQ(taps, 0);

    const auto beacon = pointer(Pointer::beacon, Placement::top, QPointF(40, 0));
    screen.click(beacon->frame().center());
    EXPECT_EQ(taps, 1);
}

// Its tip is where the engine put it, even at the nudge's corner; its base stays on the straight part of the edge.
TEST_F(Markers, AnArrowAtTheNudgesCornerSlantsAndKeepsItsBaseOffTheRoundedCorner) {
    // With this radius the straight part of the bottom edge begins at x = 110. A straight arrow
    // for the offset -8 would start at 92 and cover x = 102, which has to stay free.
    look.cornerRadius = 10;
    const QRectF nudge(100, 300, 250, 100);
    const std::tuple<Placement, QPointF, QPointF, QPointF> arrows[]{
        // Placement, arrow point, a point 3 from the tip towards the base, a point that a straight arrow would cover.
        {Placement::top, {-8, 0}, {108, 408}, {102, 402}},
        {Placement::bottom, {234, 0}, {341, 292}, {348, 299}},
        {Placement::right, {0, 88}, {92, 390}, {98, 398}},
    };
    for (const auto& [placement, arrow, nearTip, besideCorner] : arrows) {
        auto view = std::make_unique<PointerView>(layer, nullptr, Pointer::arrow, look, [] {});
        view->updatePosition({.x = 100, .y = 300, .placement = placement, .arrow = arrow}, nudge);
        EXPECT_EQ(screen.pixel(nearTip), QColor(Qt::blue)) << static_cast<int>(placement);
        EXPECT_NE(screen.pixel(besideCorner), QColor(Qt::blue)) << static_cast<int>(placement);
    }
}

} // namespace
} // namespace kestrelon::test

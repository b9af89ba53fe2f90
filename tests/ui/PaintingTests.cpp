/*
 * Shows small view trees in a ViewHarness and judges them by their pixels, by the areas that get
 * repainted and by how both change as the clock is advanced. Several tests compare two pictures
 * that must agree: what partial repaints have left against a fresh screenshot, a shadow against
 * the same one lying down, a chevron against its mirror. Others read single pixels or count
 * colours to tell sharp edges from smooth ones. A PaintRecorder gathers the painted area of the
 * host between two calls of take(), so a test empties it before the change that it wants to
 * measure.
 */
#include "harness/ViewHarness.h"
#include "ui/Painting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace kestrelon::test {
namespace {

// Unites the rectangles of the paint events that a widget gets from the recorder's construction
// on, so paints before that do not count. Qt drops an event filter when the filter object is
// destroyed, which is why a recorder may go before its widget.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }

    // Hands over the area and starts afresh. A result equal to QRect() means that no paint event
    // with a non-empty area has come since the last call.
    QRect take() { return std::exchange(painted_, {}); }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        // Uniting rectangles gives their bounding box: two small updates in opposite corners count
        // as the whole area between them.
        if (event->type() == QEvent::Paint)
            painted_ |= static_cast<QPaintEvent*>(event)->rect();
        // Passes the event on. With true the widget would never get to paint.
        return false;
    }

    QRect painted_;
};

// Counts exact values, so one blended pixel along an edge already adds a colour. The tests use the
// size of the set to tell flat areas from smoothed ones.
QSet<QRgb> colorsIn(const QImage& image) {
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colors << image.pixel(x, y);
    }
    return colors;
}

// How far the pixels on screen, which partial repaints have made, are from a fresh picture.
int staleness(const ViewHarness& screen) {
    // Both pictures are read at the same coordinates, so they must have the same size in pixels.
    const QImage fresh = screen.screenshot();
    const QImage shown = screen.window().screen()->grabWindow(screen.window().winId()).toImage();
    // The worst pixel counts rather than the average, so that a few stale pixels left by a moved
    // symbol still show.
    int worst = 0;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x)
            worst = std::max(worst, std::abs(qGray(fresh.pixel(x, y)) - qGray(shown.pixel(x, y))));
    }
    return worst;
}

// Shows its text in phases 1 and 4 of the 0 to 5 that the test runs through, and nothing in the
// others, so its green background grows and shrinks with it. It reads the phase in a body of its
// own.
struct Optional {
    std::shared_ptr<Published<int>> phase;

    View body(const Environment&) const { return phase->get() % 3 == 1 ? Text("optional") : EmptyView(); }
};

TEST(Painting, PartialRepaintsLeaveNothingStale) {
    const auto phase = std::make_shared<Published<int>>();
    const ViewHarness screen(
        Body([phase](const Environment&) {
            const int n = phase->get();
            // The radius grows by 4 a phase and from phase 4 on, at 16, exceeds half the tile's
            // height of 30. Odd phases have a transparent fill.
            const View tile =
                RoundedRectangle(4 * n).fill(n % 2 ? Qt::transparent : Qt::blue).shadow(Qt::black, 3, {0, 2});
            // Each child changes in its own way. The text has 1, 5, 9, 13, 1 and 5 words in phases
            // 0 to 5, the symbol moves and has opacity 0, 0.5 or 1, and "brief" exists in phase 2
            // alone, so it is inserted and removed again.
            return VStack({Text(QString("word ").repeated(1 + n % 4 * 4)).multilineTextAlignment(TextAlignment(n % 3)),
                           View(Optional{phase}).padding(4).background(Qt::green),
                           tile.frame({.width = 60, .height = 30}),
                           Symbol(n % 2 ? "star" : "star.fill").offset({n * 7.0, 0}).opacity(n % 3 / 2.0),
                           n == 2 ? Text("brief").scaleEffect(1.5).transition({.scale = 0.5}) : EmptyView()})
                .padding()
                .background(Qt::yellow)
                .cornerRadius(12 + n)
                .shadow(Qt::red, 6)
                .padding(20);
        }),
        {260, 320});
    // Goes twice through phases 1 to 5 and 0. Changes 1 to 6 are made plainly, 7 to 12 inside
    // withAnimation.
    for (int n = 1; n <= 12; ++n) {
        const auto change = [&] { phase->set(n % 6); };
        n > 6 ? withAnimation({}, change) : change();
        // The waits add up: the first look is 0.1 s after the change, when things may still be
        // moving, the second 1.1 s after it.
        for (const Seconds wait : {0.1s, 1.0s}) {
            advanceClock(wait);
            EXPECT_LE(staleness(screen), 3) << "change " << n;
        }
    }
}

TEST(Painting, AChangeRepaintsItsOwnAreaAndAViewAtRestNothing) {
    const auto count = std::make_shared<Published<int>>();
    const ViewHarness screen(Body([count](const Environment&) {
        return VStack({Text("Title"), Text(QString::number(count->get())), Button([] {}, Text("Next")),
                       ProgressView().opacity(0)})
            .frame({.maxWidth = infinity, .maxHeight = infinity})
            .background(Qt::white)
            .cornerRadius(12)
            .shadow(Qt::black, 8);
    }));
    // Installed once the screen exists, so the first painting is not recorded.
    PaintRecorder recorder(screen.host());
    advanceClock(2s);
    // Two seconds without a change bring no paint, although the tree holds a ProgressView, at
    // opacity 0.
    EXPECT_EQ(recorder.take(), QRect());
    count->set(8);
    settle();
    const QRect painted = recorder.take();
    EXPECT_TRUE(painted.contains(screen.frame("8").toRect()));
    // The painted area may reach 8 beyond the label on each side. Repainting the whole card with
    // its shadow would exceed that.
    EXPECT_TRUE(screen.frame("8").adjusted(-8, -8, 8, 8).contains(painted));
}

TEST(Painting, EdgesAreSharpCornersSmoothAndEmojisColouredAtAnyPixelRatio) {
    // 41 less the outline's 20 leaves 21, which cannot be halved into whole pixels at ratio 1. An
    // edge placed without rounding would be blurred there.
    const ViewHarness screen(EmptyView(), {41, 41});
    for (const double ratio : {1.0, 2.0}) {
        screen.setView(Rectangle().stroke(Qt::black).frame({.width = 20, .height = 20}));
        const QImage outline = screen.screenshot(ratio);
        // One row through the middle crosses the left and right edges. Two colours mean stroke and
        // background with no blended pixel between them.
        EXPECT_EQ(colorsIn(outline.copy(0, outline.height() / 2, outline.width(), 1)).size(), 2) << ratio;
        screen.setView(ColorView(Qt::black).cornerRadius(12));
        EXPECT_EQ(screen.screenshot(ratio).pixelColor(0, 0), QColor(Qt::white));
        // A rounded corner needs shades between black and white, so here many colours are right.
        EXPECT_GT(colorsIn(screen.screenshot(ratio)).size(), 8) << ratio;
        screen.setView(Text("😀").font(QFont("No Such Family", 18)));
        // Grey text has equal red and blue in each pixel, so a difference above 150 can only come
        // from a glyph with colours of its own.
        EXPECT_THAT(colorsIn(screen.screenshot(ratio)),
                    testing::Contains(testing::Truly([](QRgb color) { return qRed(color) - qBlue(color) > 150; })));
    }
}

// A card as tall as the screen keeps a few of its shadow's equal rows and draws them again over the rest. Drawn, that
// shadow is the one of the same card lying on its side, whose rows all differ, turned upright: nothing shifts or seams.
TEST(Painting, ATallShadowIsDrawnAsTheSameShadowOnItsSide) {
    const auto shadowOf = [](QSize size, double ratio) {
        // The image is sized in device pixels, while the ratio set on it lets the painter work in
        // the same logical coordinates at either ratio.
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath card;
        // The card keeps 20 clear on each side for the shadow: a size of 160 by 900 gives a card
        // of 120 by 860.
        card.addRoundedRect(QRectF(QPointF(20, 20), QSizeF(size) - QSizeF(40, 40)), 12, 12);
        paintShadow(painter, card, QColor(0, 0, 0, 200), 1.5, {});
        return image;
    };
    for (const double ratio : {1.0, 2.0}) {
        const QImage tall = shadowOf({160, 900}, ratio);
        // The matrix swaps x and y, so pixel (30, 5) lands at (5, 30) and 900 by 160 becomes 160
        // by 900.
        const QImage lying = shadowOf({900, 160}, ratio).transformed(QTransform(0, 1, 1, 0, 0, 0));
        ASSERT_EQ(tall.size(), lying.size());
        int worst = 0;
        for (int y = 0; y < tall.height(); ++y)
            for (int x = 0; x < tall.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(tall.pixel(x, y)) - qAlpha(lying.pixel(x, y))) +
                                            std::abs(qGray(tall.pixel(x, y)) - qGray(lying.pixel(x, y))));
        // Its edges on their side fall a little differently on the pixels.
        EXPECT_LE(worst, 2) << ratio;
    }
}

TEST(Painting, SymbolsAreDrawnInTheInheritedColourAndUnknownOnesLogged) {
    const ViewHarness screen(ResizableSymbol("star.fill").foregroundColor(Qt::red), {40, 40});
    // The centre lies inside the star, so its pixel shows the fill colour.
    EXPECT_EQ(screen.pixel({20, 20}), QColor(Qt::red));
    expectError("Unknown symbol: no.such.symbol");
    screen.setView(Symbol("no.such.symbol"));
    // A single colour is the bare background: the unknown symbol has drawn nothing.
    EXPECT_EQ(colorsIn(screen.screenshot()).size(), 1);
}

TEST(Painting, ForwardAndBackwardChevronsPointAlongTheLayout) {
    const auto shot = [](const QString& name, Qt::LayoutDirection direction) {
        const ViewHarness screen(ResizableSymbol(name), {40, 40});
        screen.window().setLayoutDirection(direction);
        return screen.screenshot();
    };
    const QImage right = shot("chevron.right", Qt::LeftToRight);
    const QImage left = shot("chevron.left", Qt::LeftToRight);
    // Without a visible difference between the two chevrons, the comparisons below would prove
    // nothing.
    ASSERT_NE(right, left);
    EXPECT_EQ(shot("chevron.forward", Qt::LeftToRight), right);
    EXPECT_EQ(shot("chevron.forward", Qt::RightToLeft), left);
    EXPECT_EQ(shot("chevron.backward", Qt::RightToLeft), right);
    // A name that gives a side, not a reading direction, is not mirrored.
    EXPECT_EQ(shot("chevron.right", Qt::RightToLeft), right);
}

TEST(Painting, RightToLeftASwitchThatIsOnHasItsKnobAtTheLeft) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const ViewHarness screen(EmptyView(), {200, 60});
        screen.window().setLayoutDirection(direction);
        screen.setView(Toggle(Binding<bool>::constant(true), Text("on")).frame({.width = 120}));
        const QRectF toggle = screen.find("on").frame;
        // The switch sits at the trailing end of its row, which is the left one from right to
        // left. Left to right, the knob is probed 14 inside the right edge (23 - 9) and the track
        // 32 inside it (23 + 9).
        const double trackCentre = direction == Qt::RightToLeft ? toggle.left() + 23 : toggle.right() - 23;
        const double towardsTrailing = direction == Qt::RightToLeft ? -1 : 1;
        EXPECT_EQ(screen.pixel({trackCentre + 9 * towardsTrailing, toggle.center().y()}), QColor(Qt::white))
            << direction;
        EXPECT_EQ(screen.pixel({trackCentre - 9 * towardsTrailing, toggle.center().y()}), QColor(52, 199, 89))
            << direction;
    }
}

TEST(Painting, AnimationsRunOnTheClockAndRemovedViewsFadeOut) {
    const auto isOn = std::make_shared<Published<bool>>();
    const ViewHarness screen(Body([isOn](const Environment&) {
        const bool on = isOn->get();
        return ZStack({on ? EmptyView() : ColorView(Qt::black).transition(),
                       Text("own").offset({on ? 100.0 : 0, 0}).animation(Animation::linear(2), on),
                       Text("never").offset({on ? 100.0 : 0, 0}).animation(std::nullopt, on)});
    }));
    // Measured from x = 195, where both labels are centred while their offset is 0.
    const auto shift = [&](const QString& name) { return screen.frame(name).center().x() - 195; };
    withAnimation(Animation::linear(1), [&] { isOn->set(true); });
    advanceClock(0.5s);
    // Half of the 1 s fade has passed, so black over white has reached the middle of 0 to 255.
    EXPECT_NEAR(screen.pixel({5, 5}).red(), 128, 6);
    // Its own animation takes 2 s instead of the 1 s around it: 0.5 of 2 s is a quarter of the way
    // to 100. The label with std::nullopt has jumped there at once.
    EXPECT_NEAR(shift("own"), 25, 1);
    EXPECT_EQ(shift("never"), 100);
    advanceClock(2s);
    EXPECT_EQ(screen.pixel({5, 5}), QColor(Qt::white));
    EXPECT_EQ(shift("own"), 100);

    PaintRecorder recorder(screen.host());
    advanceClock(1s);
    // Finished animations leave nothing behind that keeps repainting.
    EXPECT_EQ(recorder.take(), QRect());
}

} // namespace
} // namespace kestrelon::test

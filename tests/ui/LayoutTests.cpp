/*
 * Lays out small views in a window of known size and compares frames, sizes and pixels with values
 * worked out by hand. The helpers `box`, `flexible` and `marked` build the views, and tests then
 * ask the harness for the frame named "marked". Text is judged by the ink in a screenshot, which
 * `inkEnds` measures, because a frame does not show where the letters stand. Several tests repeat
 * their checks right to left. The last one places a HostingView in an ordinary Qt layout and
 * follows the size it reports.
 */
#include "harness/ViewHarness.h"

#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

View box(double width, double height) {
    return ColorView(Qt::red).frame({.width = width, .height = height});
}

// Has no size of its own, so its frame shows how much room the container offered.
View flexible() {
    return ColorView(Qt::blue);
}

// Cases can nest many views, so the one whose frame is checked carries this identifier.
View marked(const View& view) {
    return view.accessibilityIdentifier("marked");
}

// Its body is a default-made View, which must take up neither room nor spacing, even under padding
// and a background.
struct Nothing {
    View body(const Environment&) const { return {}; }
};

const QString longText = "A sentence that is far too long to stand on a single line of a narrow column of text.";

TEST(Layout, FramesFollowTheRules) {
    // Fills the window and pins the view to the top leading corner, so the expected frames count
    // from (0, 0).
    const Frame fill{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};
    // The numbers follow from a window of 300 by 200 and a default spacing of 8: a second box
    // under one 10 high starts at 18. In "least flexible first" the box takes 250 and the spacing
    // 10, which leaves 40. A spacer has no spacing around it, so its minimum of 20 leaves 280. The
    // cap of 120 less the box of 30 gives the scroll view 90. A greedy maximum makes the frame 100
    // wide, and the box of 10 is centred at 45.
    const struct {
        const char* rule;
        View view;
        QRectF expected;
    } cases[] = {
        {"default spacing", VStack({box(10, 10), marked(box(30, 10))}), {0, 18, 30, 10}},
        {"cross alignment",
         VStack({.alignment = Alignment::trailing}, {box(50, 10), marked(box(30, 10))}),
         {20, 18, 30, 10}},
        {"least flexible first", HStack({.spacing = 10}, {marked(flexible()), box(250, 10)}), {0, 0, 40, 200}},
        {"equal shares", HStack({.spacing = 0}, {flexible(), marked(flexible()), flexible()}), {100, 0, 100, 200}},
        {"priority leaves the others their minimum",
         HStack({.spacing = 0}, {flexible().frame({.minWidth = 30}), marked(flexible().layoutPriority(1))}),
         {30, 0, 270, 200}},
        {"a spacer is served last", HStack({marked(flexible()), Spacer(20)}), {0, 0, 280, 200}},
        {"a spacer in a group", VStack({Group({Spacer(), marked(box(10, 10))})}), {0, 190, 10, 10}},
        {"nothing takes no spacing",
         VStack({EmptyView().padding(), View(Nothing()).padding().background(Qt::red), Group({}), marked(box(10, 10))}),
         {0, 0, 10, 10}},
        {"padding", marked(flexible()).padding(Edge::top | Edge::trailing, 20), {0, 20, 280, 180}},
        {"negative padding", marked(box(10, 60)).padding(Edge::top, -50), {0, -50, 10, 60}},
        {"a maximum is greedy", marked(box(10, 10)).frame({.maxWidth = 100}), {45, 0, 10, 10}},
        {"a minimum is not", marked(box(10, 10).frame({.minHeight = 40})), {0, 0, 10, 40}},
        {"aspect fit", marked(flexible().aspectRatio(2)), {0, 0, 300, 150}},
        {"aspect from the width alone", marked(flexible().aspectRatio(3)).fixedSize(false, true), {0, 0, 300, 100}},
        {"an overlay gets the content's size",
         box(80, 40).overlay(marked(box(10, 10)), Alignment::bottomTrailing),
         {70, 30, 10, 10}},
        {"a layer fills what its sibling settles on",
         ZStack({marked(flexible()), box(20, 70)}).fixedSize(),
         {0, 0, 20, 70}},
        {"a capped frame hands its cap to a scroll view",
         VStack({.spacing = 0}, {marked(ScrollView(box(10, 900))).layoutPriority(1), box(10, 30)})
             .frame({.maxHeight = 120})
             .fixedSize(),
         {0, 0, 10, 90}},
        {"geometry",
         GeometryReader([](const GeometryProxy& proxy) { return marked(box(proxy.size.width() / 3, 5)); }),
         {0, 0, 100, 5}},
        {"numbers that are none", marked(box(-5, std::nan(""))).padding(infinity).aspectRatio(0), {0, 0, 0, 0}},
    };
    const ViewHarness screen(EmptyView(), {300, 200});
    // Right to left, every rule holds with leading on the right: each frame is the mirror image of its own.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        screen.window().setLayoutDirection(direction);
        for (const auto& [rule, view, expected] : cases) {
            screen.setView(view.frame(fill));
            // The mirror swaps the edges about the width of 300: a frame from 0 to 30 becomes one
            // from 270 to 300, with height and top as before.
            const QRectF mirrored(300 - expected.right(), expected.top(), expected.width(), expected.height());
            EXPECT_EQ(screen.frame("marked"), direction == Qt::RightToLeft ? mirrored : expected) << rule;
        }
    }
}

TEST(Layout, AHostThatTurnsItsDirectionMirrorsWhatIsShownAndAnInnerDirectionHoldsInside) {
    const ViewHarness screen(
        HStack({.spacing = 0},
               {marked(box(40, 10)), HStack({.spacing = 0}, {box(10, 10), box(20, 10).accessibilityIdentifier("inner")})
                                         .environment<LayoutDirectionKey>(Qt::LeftToRight)})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
        {300, 100});
    EXPECT_EQ(screen.frame("marked").left(), 0);
    // The marked box takes 0 to 40 and the first inner box 40 to 50, so "inner" starts at 50.
    EXPECT_EQ(screen.frame("inner").left(), 50);
    // No new view is set, so turning the window alone must lay out again. The marked box moves to
    // 260 to 300 and the inner row, 30 wide, to 230 to 260. Its own order holds, which puts
    // "inner" at 240; its top is (100 - 10) / 2 = 45.
    screen.window().setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(screen.frame("marked").right(), 300);
    // The inner row stands at the leading side of the outer one, and still runs from its own left.
    EXPECT_EQ(screen.frame("inner"), QRectF(240, 45, 20, 10));
}

// The left and right ends of the dark ink in the rows from `top` to `bottom`; -1 and the width when there is none.
std::pair<int, int> inkEnds(const QImage& image, int top, int bottom) {
    // Both ends start beyond the opposite side, so the first dark pixel sets them both. The row
    // `bottom` is left out, and `right` is the last dark column itself, not the one after it.
    int left = image.width();
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(Layout, ATextRunsAndAlignsByItsOwnFirstLetterUnlessAnAlignmentIsNamed) {
    const QString latin = "How often do you hike? Every weekend.";
    const QString hebrew =
        QString::fromUtf8("\u05DB\u05DE\u05D4 \u05E4\u05E2\u05DE\u05D9\u05DD \u05D0\u05EA\u05DD "
                          "\u05D9\u05D5\u05E6\u05D0\u05D9\u05DD? \u05DB\u05DC \u05E9\u05D1\u05D5\u05E2.");
    for (const QString& text : {latin, hebrew}) {
        const bool isHebrew = text == hebrew;
        // A line looks the same whichever way the app runs: the question mark stays at the end of its sentence.
        const auto line = [&text] { return ViewHarness(Text(text).font(systemFont(16)), {400, 120}).screenshot(); };
        // Each call builds a new harness, so the text is laid out under the app direction set at
        // that moment.
        const QImage leftToRight = line();
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const QImage rightToLeft = line();
        // The app's direction is global and is put back before the wrapped cases, which turn only
        // the window.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        EXPECT_EQ(rightToLeft, leftToRight) << isHebrew;

        const ViewHarness screen(EmptyView(), {400, 120});

        // Wrapped in a column, the short last line keeps to the side where the text begins, or to a named edge.
        const struct {
            // Natural follows the text's own first letter and ignores the window. Leading and
            // trailing follow the window and ignore the text, so even Hebrew with leading starts
            // at the left in a window that runs left to right.
            TextAlignment alignment;
            Qt::LayoutDirection direction;
            bool isAtRight;
        } cases[] = {
            {TextAlignment::natural, Qt::LeftToRight, isHebrew}, {TextAlignment::natural, Qt::RightToLeft, isHebrew},
            {TextAlignment::leading, Qt::LeftToRight, false},    {TextAlignment::leading, Qt::RightToLeft, true},
            {TextAlignment::trailing, Qt::RightToLeft, false},
        };
        for (const auto& [alignment, direction, isAtRight] : cases) {
            const View column = Text(text).font(systemFont(16)).multilineTextAlignment(alignment).frame({.width = 200});
            screen.setView(column);
            screen.window().setLayoutDirection(direction);
            const QImage image = screen.screenshot();
            const QRectF frame = screen.frame(text);
            // Cutting the frame in half separates the lines only when there are two of them, so
            // the sentence, the font size and the width of 200 belong together.
            const int middle = qRound(frame.center().y());
            const auto [firstLeft, firstRight] = inkEnds(image, qRound(frame.top()), middle);
            const auto [lastLeft, lastRight] = inkEnds(image, middle, qRound(frame.bottom()));
            // Letters have small side gaps that differ, so edges within 2 pixels count as the
            // same.
            const bool sharesRight = std::abs(lastRight - firstRight) <= 2;
            const bool sharesLeft = std::abs(lastLeft - firstLeft) <= 2;
            // The last line is shorter and can share just one edge with the first. One that filled
            // the column would share both and prove nothing, so the left edge must differ as well.
            EXPECT_EQ(sharesRight && !sharesLeft, isAtRight)
                << isHebrew << int(alignment) << direction << " " << firstLeft << "-" << firstRight << " / " << lastLeft
                << "-" << lastRight;
        }
    }
}

// A cut text ends in an ellipsis at the end of its own direction, whichever way the app and its window run. The dots of
// the ellipsis sit low, where the letters beside them stand tall: at the end of the last line, the ink reaches further
// than the tall ink does.
TEST(Layout, ACutTextEndsInAnEllipsisAtTheEndOfItsOwnDirection) {
    const QString latin = QString("Label words ").repeated(20);
    const QString hebrew = QString::fromUtf8("\u05DB\u05DE\u05D4 \u05E4\u05E2\u05DE\u05D9\u05DD ").repeated(20);
    for (const QString& text : {latin, hebrew})
        for (const Qt::LayoutDirection app : {Qt::LeftToRight, Qt::RightToLeft})
            for (const Qt::LayoutDirection window : {Qt::LeftToRight, Qt::RightToLeft}) {
                const bool isHebrew = text == hebrew;
                SCOPED_TRACE(testing::Message() << isHebrew << " app " << app << " window " << window);
                // The app's direction is set before the harness is built and the window's after
                // it, which covers all four pairings for each text.
                QGuiApplication::setLayoutDirection(app);
                const ViewHarness screen(Text(text)
                                             .font(systemFont(16))
                                             .multilineTextAlignment(TextAlignment::center)
                                             .lineLimit(2)
                                             .frame({.width = 200}),
                                         {300, 120});
                screen.window().setLayoutDirection(window);
                const QImage image = screen.screenshot();
                // Put back as soon as the picture is taken, so that later tests start left to
                // right.
                QGuiApplication::setLayoutDirection(Qt::LeftToRight);
                const QRectF frame = screen.frame(text);
                const QFontMetricsF metrics(systemFont(16));
                // The limit gives two lines of equal height, so the middle of the frame is the top
                // of the last one.
                const double lastTop = frame.center().y();
                const double baseline = lastTop + metrics.ascent();
                const auto [left, right] = inkEnds(image, qRound(lastTop), qRound(frame.bottom()));
                // This band lies between 0.4 and 0.8 of the x-height above the baseline. Letters
                // cross it, while the dots rest on the baseline beneath it and are missed.
                const auto [tallLeft, tallRight] = inkEnds(image, qRound(baseline - metrics.xHeight() * 0.8),
                                                           qRound(baseline - metrics.xHeight() * 0.4));
                // How far the whole line's ink goes past the tall ink. On the side with the dots
                // it must be more than 6 pixels, on the other less than 3.
                const int beyondLeft = tallLeft - left;
                const int beyondRight = right - tallRight;
                EXPECT_GT(isHebrew ? beyondLeft : beyondRight, 6) << beyondLeft << " / " << beyondRight;
                EXPECT_LT(isHebrew ? beyondRight : beyondLeft, 3) << beyondLeft << " / " << beyondRight;
            }
}

TEST(Layout, TextWrapsByLinesOfOneHeightAndIsCutOnlyByItsLimit) {
    // The height offered is only 5, so a taller answer shows that a text is not cut for want of
    // height. The width of 150 is what makes it wrap.
    const auto size = [](const View& text) { return HostingView(text).sizeThatFits({.width = 150, .height = 5}); };
    const double line = size(Text("A")).height();
    // An emoji usually comes from another font with other metrics, which must not make its line
    // higher.
    EXPECT_EQ(size(Text("A 😀")).height(), line);
    EXPECT_EQ(size(Text("")).height(), line);
    // The spacing counts once, between the two lines, and not below the last.
    EXPECT_NEAR(size(Text("A\nB").lineSpacing(6)).height(), 2 * line + 6, 1);
    EXPECT_GT(size(Text(longText)).height(), 3 * line);
    EXPECT_NEAR(size(Text(longText).lineLimit(2)).height(), 2 * line, 1);
    EXPECT_EQ(size(Text("A\nB").lineLimit(1)).height(), line);
    // Without a space to break at, the long word has to be broken inside to stay within the width.
    EXPECT_LE(size(Text(QString(200, u'w'))).width(), 150);

    // A label wider than half the row would wrap if the room were shared out equally. It stays on
    // one line because the spacer gives way.
    const ViewHarness screen(HStack({Text("A label of more than half the width"), Spacer(), Text("A value")}),
                             {360, 100});
    EXPECT_EQ(screen.frame("A label of more than half the width").height(), line);
}

TEST(Layout, TheHostTellsQtAndItsOwnerWhatSizeItWants) {
    // The body is held by the view, so it shares ownership of the text instead of referring to a
    // local.
    const auto text = std::make_shared<Published<QString>>("Short");
    QWidget window;
    window.setFixedSize(200, 600);
    auto* host = new HostingView(Body([text](const Environment&) { return Text(text->get()); }));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(host);
    // The stretch takes the spare height, so the host gets just what it asks for and not the full
    // 600.
    column->addStretch(1);
    std::vector<double> heights;
    // Set before the window is shown, so the first report is caught too.
    host->onIdealSizeChange = [&](QSizeF size) { heights.push_back(size.height()); };
    window.show();
    settle();

    text->set(longText);
    settle();
    // One report for "Short" and one for the long text. A repeat for an unchanged size would fail
    // here, and the assertion also guards the indexing below.
    ASSERT_EQ(heights.size(), 2U);
    EXPECT_GT(heights[1], 3 * heights[0]);
    // Qt's layout must have followed the same number that the owner was told.
    EXPECT_EQ(host->height(), heights[1]);
}

} // namespace
} // namespace kestrelon::test

#include "harness/ViewHarness.h"

#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

View box(double width, double height) {
    return ColorView(Qt::red).frame({.width = width, .height = height});
}

View flexible() {
    return ColorView(Qt::blue);
}

View marked(const View& view) {
    return view.accessibilityIdentifier("marked");
}

struct Nothing {
    View body(const Environment&) const { return {}; }
};

const QString longText = "A sentence that is far too long to stand on a single line of a narrow column of text.";

TEST(Layout, FramesFollowTheRules) {
    const Frame fill{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};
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
    for (const auto& [rule, view, expected] : cases) {
        screen.setView(view.frame(fill));
        EXPECT_EQ(screen.frame("marked"), expected) << rule;
    }
}

TEST(Layout, TextWrapsByLinesOfOneHeightAndIsCutOnlyByItsLimit) {
    const auto size = [](const View& text) { return HostingView(text).sizeThatFits({.width = 150, .height = 5}); };
    const double line = size(Text("A")).height();
    EXPECT_EQ(size(Text("A 😀")).height(), line);
    EXPECT_EQ(size(Text("")).height(), line);
    EXPECT_NEAR(size(Text("A\nB").lineSpacing(6)).height(), 2 * line + 6, 1);
    EXPECT_GT(size(Text(longText)).height(), 3 * line);
    EXPECT_NEAR(size(Text(longText).lineLimit(2)).height(), 2 * line, 1);
    EXPECT_EQ(size(Text("A\nB").lineLimit(1)).height(), line);
    EXPECT_LE(size(Text(QString(200, u'w'))).width(), 150);

    const ViewHarness screen(HStack({Text("A label of more than half the width"), Spacer(), Text("A value")}),
                             {360, 100});
    EXPECT_EQ(screen.frame("A label of more than half the width").height(), line);
}

TEST(Layout, TheHostTellsQtAndItsOwnerWhatSizeItWants) {
    const auto text = std::make_shared<Published<QString>>("Short");
    QWidget window;
    window.setFixedSize(200, 600);
    auto* host = new HostingView(Body([text](const Environment&) { return Text(text->get()); }));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(host);
    column->addStretch(1);
    std::vector<double> heights;
    host->onIdealSizeChange = [&](QSizeF size) { heights.push_back(size.height()); };
    window.show();
    settle();

    text->set(longText);
    settle();
    ASSERT_EQ(heights.size(), 2U);
    EXPECT_GT(heights[1], 3 * heights[0]);
    EXPECT_EQ(host->height(), heights[1]);
}

} // namespace
} // namespace kestrelon::test

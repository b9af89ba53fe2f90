/*
 * Checks how Markdown is drawn, read out, clicked and typed letter by letter. `show` puts a view
 * into a 320 by 600 window through `asBlock`, with nudge, step, theme and animation coordinator in
 * its environment, and lets it settle; the tests then read labels, frames, pixels or recorded
 * actions. Animated texts stay blank until the coordinator is started, so those tests show the
 * view first, then start it, then advance the clock.
 */
#include "BlockFixture.h"

#include "harness/NudgeFixtures.h"
#include "harness/OpenedUrls.h"
#include "harness/RecordedActions.h"
#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "views/blocks/AnimatedMarkdown.h"
#include "views/blocks/MarkdownBlockView.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon::test {
namespace {

class MarkdownBlock : public testing::Test {
protected:
    // The view reports to the fixture's `actions`, which is where the link test finds its taps.
    // Without an `animation` the text is there at once.
    View block(const QString& text, const std::optional<QString>& animation = {}) {
        return MarkdownBlockView{actions, {text}, animation};
    }

    View typedTitle(const QString& text) const {
        return AnimatedMarkdown{text, {systemFont(18), Qt::black, Qt::blue}, "typewriter"};
    }

    // The theme and the coordinator are taken as they are at the call, so a test changes them
    // first and shows the view afterwards. The variant id 7 and the step index 2 return in the
    // recorded `linkTap 7 2`.
    void show(const View& view, const QJsonObject& formFactor = modalJson()) {
        ui.setView(asBlock(view, size)
                       .with(NudgeModifier, decoded<Nudge>(nudgeJson({}, {{"variantId", 7}})))
                       .with(NudgeStepModifier, decoded<NudgeStep>(stepJson(formFactor)), 2)
                       .environment<NudgeThemeKey>(theme)
                       .environmentObject(coordinator));
        settle();
    }

    // Joins separate text elements with `|`, while line breaks within one element stay, so "Go
    // on\nnow|Hi" is two elements.
    QString text() const {
        QStringList texts;
        for (const AccessibilityElement& element : ui.elements(AccessibilityRole::text))
            texts.append(element.label);
        return texts.join('|');
    }

    NudgeTheme theme = NudgeTheme::defaultLight();
    std::shared_ptr<TextAnimationCoordinator> coordinator = std::make_shared<TextAnimationCoordinator>();
    RecordedActions actions;
    // Declared before `ui` because the shown view writes to it by reference: members are destroyed
    // in reverse order, so the harness goes first.
    QSizeF size;
    ViewHarness ui{EmptyView(), {320, 600}};
};

TEST_F(MarkdownBlock, ShowsTheTextWithoutItsMarkup) {
    // List items, quotes and table cells each come out on a line of their own. Only the exact
    // `<br>` breaks a line; `<BR>`, `<br/>` and other tags remain as text, while `&amp;` is
    // decoded.
    const QList<std::pair<QString, QString>> cases = {
        {"**a** _b_ ~~c~~ `d`", "a b c d"},
        {"# a\n> b\n\n- [x] c\n- d\n\n```\ne\nf\n```", "a\nb\nc\nd\ne\nf"},
        {"| a | b |\n|---|--:|\n| c |", "a\nb\nc"},
        {"a<br>b<BR>c<br/>\n", "a\nb<BR>c<br/>"},
        {"<img src=\"/etc/hosts\">\n\n<b>a</b> &amp;", "<img src=\"/etc/hosts\">\n<b>a</b> &"},
    };
    for (const auto& [markdown, expected] : cases) {
        show(block(markdown));
        EXPECT_EQ(text(), expected);
    }
}

TEST_F(MarkdownBlock, LinesAndPaddingFollowTheTheme) {
    theme.fontSizeBase = 16;
    theme.lineHeightNormal = 1.5;
    theme.gaps = 12;
    theme.paddingV2.reset();
    show(block("a<br>b<br>c"));
    // Three lines of 16 * 1.5 = 24, the gap of 12 and a fixed 8 make 92.
    EXPECT_EQ(size.height(), 3 * 24 + 12 + 8);

    theme.paddingV2 = 20;
    theme.lineHeightNormal = 0.5;
    show(block("a<br>b<br>c"));
    // With `paddingV2` set, the gap no longer counts. Half of 16 would be less than the font
    // needs, so each line falls back to the font's own height, rounded up.
    EXPECT_EQ(size.height(), 3 * std::ceil(QFontMetricsF(systemFont(16, QFont::Medium)).height()) + 8);
}

TEST_F(MarkdownBlock, AlignsItsLinesByTheFormFactor) {
    // The number is the share of a short line's spare width that lies before it. A banner is
    // centred by its vertical layout and ignores `contentAlignment`.
    const QList<std::pair<QJsonObject, double>> cases = {
        {modalJson(), 0},
        {modalJson({{"contentAlignment", "center"}}), 0.5},
        {modalJson({{"contentAlignment", "end"}}), 1},
        {bannerJson("top", {{"layout", "vertical"}}), 0.5},
        {bannerJson("top", {{"contentAlignment", "center"}}), 0},
    };
    // Right to left, the start is at the right, whichever way the text runs.
    const QString hebrew =
        QString::fromUtf8("\u05E9\u05D5\u05E8\u05D4 \u05D0\u05E8\u05D5\u05DB\u05D4 \u05DC\u05DE\u05D3\u05D9");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const QString& first : {QString("A line that is rather long"), hebrew})
            for (const auto& [formFactor, share] : cases) {
                ui.window().setLayoutDirection(direction);
                show(block(first + "<br>[short](https://a.test)"), formFactor);
                const QRectF link = ui.frame("short");
                const double blockLeft = ui.elements(AccessibilityRole::text).at(0).frame.left();
                // With 100 to spare, "end" puts the link 100 from the left in a left-to-right
                // window and at 0 in a right-to-left one.
                const double leadingShare = direction == Qt::RightToLeft ? 1 - share : share;
                EXPECT_NEAR(link.left() - blockLeft, (size.width() - link.width()) * leadingShare, 1.5)
                    << direction << (first == hebrew);
            }
    ui.window().setLayoutDirection(Qt::LeftToRight);
}

// The left and right ends of the dark ink in `rect`.
std::pair<int, int> inkEnds(const QImage& image, const QRect& rect) {
    // Without any dark pixel the pair stays crossed, left beyond right, which the caller's
    // `ASSERT_LT` catches.
    int left = rect.right() + 1;
    int right = rect.left() - 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(MarkdownBlock, AListIndentsAndMarksOnTheSideWhereItsTextBegins) {
    const QString hebrew = QString::fromUtf8("\u05D0\u05D1\u05D2 ").repeated(30) +
                           QString::fromUtf8("\n\n- \u05D0\u05D1\u05D2\n- \u05D3\u05D4\n\n> \u05D5\u05D6");
    const QString latin = QString("abc ").repeated(30) + "\n\n- abc\n- de\n\n> fg";
    for (const QString& markdown : {latin, hebrew}) {
        show(block(markdown));
        // Below the paragraph that fills the width.
        QRect frame = ui.elements(AccessibilityRole::text).at(0).frame.toAlignedRect() & ui.window().rect();
        // Only the lower third is scanned, since the paragraph's ink reaches both sides and would
        // hide where the markers stand.
        frame.setTop(frame.bottom() - frame.height() / 3);
        const auto [left, right] = inkEnds(ui.screenshot(), frame);
        ASSERT_LT(left, right);
        if (markdown == hebrew) {
            EXPECT_GT(left, frame.center().x()) << "the text, its markers and its quote bar keep to the right";
            EXPECT_GT(right, frame.right() - 8);
        } else {
            EXPECT_LT(right, frame.center().x());
            EXPECT_LT(left, frame.left() + 8);
        }
    }
}

TEST_F(MarkdownBlock, ALinkIsReportedAndOpenedByPointerAndKeyboard) {
    OpenedUrls opened;
    show(block("Read [the guide](<https://a.test/b c>) first\n\n| Site |\n|--|\n| www.c.test |"));
    // This point falls beside the link, on plain text, where a click must report nothing.
    ui.click(ui.frame("the guide").center() - QPointF(50, 0));
    EXPECT_TRUE(actions.calls.isEmpty());

    ui.pressKey(Qt::Key_Tab);
    ui.pressKey(Qt::Key_Space);
    ui.click("the guide");
    ui.click("www.c.test");
    EXPECT_EQ(actions.calls, QStringList({"linkTap 7 2 https://a.test/b%20c", "linkTap 7 2 https://a.test/b%20c",
                                          "linkTap 7 2 http://www.c.test"}));
    EXPECT_EQ(opened.urls().size(), 3);
}

TEST_F(MarkdownBlock, LoadsRemoteImagesOnceAndNeverLocalOnes) {
    LoopbackServer server;
    // Scaled from 640 to the window's 320, the picture is 100 high: a pixel at y 50 is red and one
    // at y 110 is not.
    server.respond("/wide.png", solidPng({640, 200}, Qt::red));
    const QString markdown = QString("![wide](%1)\n\n![local](%2)")
                                 .arg(server.url("/wide.png").toString(), sourcePath("demo/media/loop.gif"));
    // The same Markdown is shown twice, once typed and once hidden behind it, yet the server must
    // see a single request. The local image is left as its alternative text.
    show(block(markdown, "typewriter").background(block(markdown).hidden()));
    coordinator->start();
    advanceClock(3s);

    ASSERT_TRUE(waitUntil([&] { return ui.pixel({318, 50}) == QColor(Qt::red) && text() == "local"; }));
    EXPECT_NE(ui.pixel({300, 110}), QColor(Qt::red)) << "Scaled to the width";
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(MarkdownBlock, AbsurdMarkupStillShowsItsText) {
    const auto times = [](const char* piece, int count) { return QString(piece).repeated(count); };
    for (const QString& markdown :
         // Each within the length that is shown at all.
         {times("> ", 4990) + "end", times("- ", 4990) + "end", times("*a **a ", 700) + "end" + times("** a*", 700),
          times("|a", 100) + "\n" + times("|-", 100) + times("\n|end", 100)}) {
        show(block(markdown));
        EXPECT_TRUE(text().contains("end"));
        // Thousands of nested quotes or lists must not indent the block beyond the window's 320.
        EXPECT_LE(size.width(), 320);
    }
}

TEST_F(MarkdownBlock, TypesTheTitleThenTheBlockWithoutMovingOrRebuildingTheStep) {
    OpenedUrls opened;
    int builds = 0;
    // The title stands below the block, so its being typed first must come from the coordinator
    // and not from the order in the stack.
    show(Body([&](const Environment&) {
        ++builds;
        return VStack({block("[Go](https://a.test) on<br>now", "typewriter"), typedTitle("Hi")});
    }));
    // Taken while both texts are still blank: they hold their final room from the start, so typing
    // moves nothing.
    const QSizeF fullSize = size;
    builds = 0;
    EXPECT_EQ(text(), "");

    coordinator->scheduleNext();
    advanceClock(81ms);
    EXPECT_EQ(text(), "H");
    advanceClock(4 * 80ms);
    EXPECT_EQ(text(), "Go|Hi");
    // A link can be clicked as soon as it is typed, while the rest of its block is still to come.
    ui.click(ui.frame("Go").topLeft() + QPointF(4, 8));
    EXPECT_EQ(actions.calls.size(), 1);
    EXPECT_FALSE(coordinator->areAnimationsComplete.get());

    advanceClock(8 * 80ms);
    EXPECT_EQ(text(), "Go on\nnow|Hi");
    EXPECT_TRUE(coordinator->areAnimationsComplete.get());
    EXPECT_EQ(size, fullSize);
    // Reset after the first show, the counter proves that typing never built the surrounding view
    // again.
    EXPECT_EQ(builds, 0);
}

TEST_F(MarkdownBlock, EveryTypedTextEndsUpShown) {
    const View body = block("Text", "typewriter");
    // An empty title and a hidden twin have nothing to show, and neither may hold up the text that
    // has.
    const QList<std::pair<View, QString>> cases = {
        {VStack({typedTitle(""), body}), "Text"},
        {VStack({typedTitle("Text"), body}), "Text|Text"},
        {VStack({body, body.hidden()}), "Text"},
    };
    for (int id = 0; const auto& [view, expected] : cases) {
        coordinator = std::make_shared<TextAnimationCoordinator>();
        // A new id each round gives the view a new identity, so it starts over with the new
        // coordinator instead of keeping the last round's state.
        show(view.id(++id));
        coordinator->scheduleNext();
        advanceClock(200ms);
        // "Text" ends in a small `t`, so a capital at the end means that just its first letter is
        // there.
        EXPECT_TRUE(text().endsWith('T')) << id;
        advanceClock(1s);
        EXPECT_EQ(text(), expected);
        EXPECT_TRUE(coordinator->areAnimationsComplete.get());
    }
}

TEST_F(MarkdownBlock, AResetShowsTheTextsAndANewLayoutDoesNotTypeThemAgain) {
    const Views texts = {typedTitle("Title"), block("Text", "typewriter")};
    show(VStack(texts));
    coordinator->scheduleNext();
    advanceClock(200ms);
    coordinator->reset();
    EXPECT_EQ(text(), "Title|Text");

    // A stack of another kind builds the texts anew, but the coordinator is the same and must
    // remember that they are done, even when it is started once more.
    show(ZStack(texts));
    EXPECT_EQ(text(), "Title|Text");
    coordinator->scheduleNext();
    advanceClock(200ms);
    EXPECT_EQ(text(), "Title|Text");
    EXPECT_TRUE(coordinator->areAnimationsComplete.get());
}

} // namespace
} // namespace kestrelon::test

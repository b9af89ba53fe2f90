/*
 * Pins down where each layout puts title, text, media, buttons, close button and counter, using
 * steps built from JSON and measured through `ShownStep`. Many expected numbers follow from a card
 * 360 wide, a padding of 12 and a gap of 8, so a change of a theme default moves them together.
 * The tests loop over layouts, directions, windows and text lengths, and a trace or a streamed
 * value names the round that failed in many of them. Long texts, absurd lengths and banners get
 * tests of their own.
 */
#include "ShownStep.h"
#include "support/ShownText.h"

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// The default theme has a padding of 12 and gaps of 8; the close button is 28 wide.
const QJsonObject paddingV2{{"--layout-padding-v2", "20px"}};
const QStringList layouts{"classic", "showcase", "horizontal", "vertical"};
// Trimmed because Markdown drops a trailing space and the tests find this text by its exact label.
const QString longText = QString("Many words. ").repeated(200).trimmed();

QJsonObject modal(const QString& layout, const QJsonObject& extra = {}) {
    return modalJson(merged(extra, {{"layout", layout}}));
}

// With a null `height` the card is not fixed: the scrolling test below expects it to stay small
// with a short text and to grow to the popover's maximum with a long one.
QJsonObject fixedCard(const QString& layout, const QJsonValue& height) {
    return cardJson("feed", "after",
                    {{"layout", layout}, {"cardHeight", QJsonObject{{"type", "fixed"}, {"value", height}}}});
}

TEST(StepLayouts, EveryLayoutKeepsTextAndButtonsInsideTheEdgePadding) {
    for (const QString& layout : layouts)
        for (const auto& [variables, padding] : {std::pair{QJsonObject(), 12.0}, {paddingV2, 20.0}}) {
            SCOPED_TRACE(QString("%1 %2").arg(layout).arg(padding).toStdString());
            // The button is listed first yet expected at the bottom, so its place must come from
            // the layout and not from the order of the blocks. The blank text in between must not
            // upset this.
            const ShownStep step(stepJson(modal(layout), {buttonJson("Go"), markdownJson(" \n"), markdownJson("Text")}),
                                 {.variables = variables});
            EXPECT_EQ(step.frame("Title").left(), padding);
            EXPECT_EQ(step.frame("Text").left(), padding);
            EXPECT_LE(step.frame("Title").bottom(), step.frame("Text").top());
            EXPECT_LT(step.frame("Text").bottom(), step.button("Go").top());
            EXPECT_EQ(step.button("Go").left(), padding);
            // A lone button spans the whole inner width: 12 to 348 by default, 20 to 340 with
            // `paddingV2`.
            EXPECT_EQ(step.button("Go").right(), 360 - padding);
            EXPECT_NEAR(step.button("Go").bottom(), step.card().bottom() - padding, 0.5);
        }
}

TEST(StepLayouts, EachLayoutHasItsOwnPlaceForMedia) {
    const ImageServer server;
    const auto content = {markdownJson("Text"), server.block(), buttonJson("Go")};
    {
        const ShownStep step(stepJson(modal("classic"), content));
        // The card's 360 less the padding on both sides.
        EXPECT_EQ(step.picture().width(), 336);
        EXPECT_GT(step.picture().top(), step.frame("Text").bottom());
        // At a width of 336 the picture is 168 high, and the button follows after one gap of 8.
        EXPECT_NEAR(step.button("Go").top(), step.picture().top() + 168 + 8, 1);
        EXPECT_EQ(server.requests().size(), 1) << "Measuring the step must not load its media a second time.";
    }
    {
        const ShownStep step(stepJson(modal("showcase"), content));
        EXPECT_GT(step.picture().top(), step.frame("Title").bottom());
        EXPECT_LT(step.picture().bottom(), step.frame("Text").top());
    }
    {
        const ShownStep step(stepJson(modal("vertical"), content));
        // Edge to edge: no padding is taken from the 360, and 2 are left as tolerance.
        EXPECT_GE(step.picture().width(), 358);
        EXPECT_LT(step.picture().bottom(), step.frame("Title").top());
        EXPECT_EQ(step.frame("Close").topRight(), QPointF(360, 0));
    }
    // The media's side is the screen's, in a right-to-left window too; there the close button is at the left.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const auto& [side, buttonLeft] : {std::pair{QJsonValue("left"), 196}, {QJsonValue(), 12}}) {
            // The card falls into two halves of (360 - 8) / 2 = 176. The button gets 176 - 2 * 12
            // = 152 and starts at 12 in the left half, or at 176 + 8 + 12 = 196 in the right one.
            // A null `mediaPosition` puts the media at the right.
            const ShownStep step(stepJson(modal("horizontal", {{"mediaPosition", side}}), content));
            step.window().setLayoutDirection(direction);
            // Subtracted from the button's position below, so the expected numbers hold wherever
            // the card starts in the window.
            const double cardLeft = step.card().left();
            EXPECT_NEAR(step.picture().width(), 176, 1);
            EXPECT_NEAR(step.picture().center().y(), step.card().center().y(), 1.5);
            EXPECT_EQ(step.button("Go").left() - cardLeft, buttonLeft) << direction;
            EXPECT_EQ(step.button("Go").width(), 152);
            EXPECT_FALSE(step.frame("Close").intersects(step.frame("Title"))) << direction;
        }
}

TEST(StepLayouts, TheCloseButtonSitsInItsCornerAndCoversNoText) {
    // `origin` is the button's top left corner when the window runs left to right. With a width of
    // 28, 332 ends flush with the card's 360, 320 leaves 12 and 312 leaves the 20 of `paddingV2`;
    // the banner's 350 ends 12 short of a width of 390. The showcase layout has its button at the
    // left.
    const struct {
        QJsonObject formFactor;
        QJsonObject variables;
        QPointF origin;
    } cases[] = {{modal("classic"), {}, {332, 0}},
                 {modal("classic"), paddingV2, {320, 12}},
                 {modal("classic", {{"titleAlignment", "center"}}), {}, {332, 0}},
                 {modal("showcase", {{"titleAlignment", "end"}}), paddingV2, {12, 12}},
                 {modal("horizontal", {{"titleAlignment", "end"}}), {}, {332, 0}},
                 {popoverJson("center", {{"layout", "vertical"}}), paddingV2, {312, 20}},
                 {bannerJson(), {}, {350, 12}}};
    // A hundred one-letter words fill their lines closely, so a title that ignored the button
    // would run under it. The Hebrew one does the same from the right.
    const QString latin = QString("i ").repeated(100).trimmed();
    const QString hebrew = QString::fromUtf8("\u05D9 ").repeated(100).trimmed();
    // Right to left, the corners are mirrored within the nudge, whichever way its title runs.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const QString& title : {latin, hebrew})
            for (const auto& [formFactor, variables, origin] : cases) {
                SCOPED_TRACE(QString("%1 %2").arg(direction).arg(title == hebrew).toStdString());
                const ShownStep step(stepJson(formFactor, {}, {{"title", title}}), {.variables = variables});
                step.window().setLayoutDirection(direction);
                const QRectF card = step.card();
                // Mirrors the corner within the card: for a card from 0 to 360 an x of 332 becomes
                // 360 - 332 - 28 = 0, and 12 becomes 320. The y stays.
                const QPointF corner =
                    direction == Qt::RightToLeft ? QPointF(card.right() - origin.x() - 28, origin.y()) : origin;
                EXPECT_EQ(step.frame("Close"), QRectF(corner, QSizeF(28, 28)));
                EXPECT_FALSE(step.frame("Close").intersects(step.frame(title)));
            }
    const QString title = latin;

    // With an empty title the text moves up to the button's height and has to keep clear of it
    // instead.
    const ShownStep untitled(stepJson(modal("classic"), {markdownJson(title)}, {{"title", ""}}));
    EXPECT_FALSE(untitled.frame("Close").intersects(untitled.frame(title)));
    // A vertical modal given no blocks here shows no close button, whereas the one with a picture
    // in the media test has it in the corner.
    EXPECT_FALSE(ShownStep(stepJson(modal("vertical"))).has("Close"));
}

TEST(StepLayouts, TitleAndTextFollowTheirOwnAlignments) {
    const ShownStep step(
        stepJson(modalJson({{"titleAlignment", "center"}, {"contentAlignment", "end"}}), {markdownJson("Text")}));
    // 180 is the middle of the card and 348 its right edge less the padding. Title and text get
    // different alignments, so a mix-up of the two settings shows.
    EXPECT_NEAR(step.frame("Title").center().x(), 180, 0.5);
    EXPECT_NEAR(step.frame("Text").right(), 348, 0.5);
}

TEST(StepLayouts, ALongStepScrollsAboveItsButtons) {
    const struct {
        QJsonObject formFactor;
        QString variable;
    } cases[] = {{modalJson(), "--modal-max-height"},
                 {modal("horizontal"), "--modal-max-height"},
                 {modal("vertical"), "--modal-max-height"},
                 {pinJson("save"), "--popover-max-height"},
                 {fixedCard("showcase", QJsonValue()), "--popover-max-height"},
                 {tooltipJson("help"), "--tooltip-max-height"}};
    for (const auto& [formFactor, variable] : cases) {
        const StepOptions options{.variables = {{variable, "300px"}}};
        // The variable is a cap and not a height: with a short text the card takes less than half
        // of the 300.
        EXPECT_LT(ShownStep(stepJson(formFactor, {markdownJson("Short"), buttonJson("Go")}), options).card().height(),
                  150);

        const ShownStep step(stepJson(formFactor, {markdownJson(longText), buttonJson("Go")}), options);
        // Read before the wheel turns. Afterwards the text must lie higher, while the button still
        // ends at 300 - 12 = 288.
        const double textTop = step.frame(longText).top();
        step.wheel({180, 150}, 120);
        advanceClock(1s);
        EXPECT_EQ(step.card().height(), 300);
        EXPECT_LT(step.frame(longText).top(), textTop);
        EXPECT_EQ(step.button("Go").bottom(), 288);
    }
}

TEST(StepLayouts, EveryAnswerOfALongSurveyWithAPictureIsInReach) {
    const ImageServer server;
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        const ShownStep step(
            stepJson(modal(layout), {server.block(), ratingJson("stars", "stars", 7), markdownJson(longText.left(299)),
                                     ratingJson("nps", "nps", 10, requiredJson()), buttonJson("Go")}),
            {.variables = {{"--modal-max-height", "400px"}}});
        // The horizontal layout gives a picture 176, so a bound shared by all four layouts cannot
        // be higher.
        EXPECT_GE(step.picture().width(), 175) << "The picture is not squeezed to make room.";
        step.savePng("step-long-" + layout);

        // The ends of both scales are the choices most easily lost at the card's edges. Each frame
        // is read after its click, so the choice must lie within the card once it is picked.
        for (const char* choice : {"1 of 7 stars", "7 of 7 stars", "0", "5", "10"}) {
            step.click(choice);
            EXPECT_TRUE(step.card().contains(step.frame(choice))) << choice;
            EXPECT_EQ(step.find(choice).isChecked, true) << choice;
        }
        // The required rating has its answer by now, so the button goes on to carry out its
        // action.
        step.click("nudgeButton_Go");
        EXPECT_THAT(step.actions.calls, ElementsAre("determine Go", "exec 1 null"));
    }
}

TEST(StepLayouts, ACardOfFixedHeightPinsItsButtonsToTheBottom) {
    for (const QString& layout : layouts)
        for (const QString& text : {QString("Short"), longText}) {
            const ShownStep step(stepJson(fixedCard(layout, 240), {markdownJson(text), buttonJson("Go")}));
            // The height is the same for a short text, which leaves room over, and for a long one,
            // which has too little. The button ends at 240 - 12 = 228 both times, and the title
            // stays at the top instead of moving to the middle.
            EXPECT_EQ(step.card().height(), 240) << layout.toStdString();
            EXPECT_EQ(step.button("Go").bottom(), 228) << layout.toStdString();
            EXPECT_LT(step.frame("Title").top(), 20) << layout.toStdString();
        }
}

TEST(StepLayouts, ACarouselsPageLeavesCloseButtonAndCounterToTheCarousel) {
    const StepOptions options{.nudge = {{"isCarousel", true}, {"showStepCounter", true}}, .window = {390, 500}};
    // 488 is the window's 500 less the padding of 12. The classic and vertical pages end 20
    // higher, and in each layout the place is the same for both text lengths.
    for (const auto& [layout, buttonBottom] : {std::pair{"classic", 468}, {"showcase", 488}, {"vertical", 468}})
        for (const QString& text : {QString("Short"), longText}) {
            const ShownStep step(stepJson(modal(layout), {markdownJson(text), buttonJson("Go")}), options);
            // The whole list of labels is compared, so a close button or a counter drawn by the
            // page itself would fail here, although the nudge asks for a counter.
            EXPECT_THAT(step.labels(), ElementsAre("Title", text, "Go"));
            EXPECT_EQ(step.button("Go").bottom(), buttonBottom) << layout;
        }

    const ShownStep horizontal(stepJson(modal("horizontal"), {markdownJson(longText), buttonJson("Go")}), options);
    // A long horizontal page reaches below the window's 500, button included, and the click must
    // still get to it.
    EXPECT_GT(horizontal.button("Go").top(), 500);
    horizontal.click("nudgeButton_Go");
    EXPECT_THAT(horizontal.actions.calls, ElementsAre("determine Go", "exec 1 null"));
}

TEST(StepLayouts, TheCounterIsCentredUnderTheButtonsInEachFormat) {
    const auto optionsFor = [](const QString& format) {
        return StepOptions{.nudge = {{"showStepCounter", true}, {"stepCounterFormat", format}}};
    };
    const QJsonObject json = stepJson(modalJson(), {buttonJson("Go")});
    for (const auto& [format, text] : {std::pair{"numeric", "2/3"}, {"verbose", "2 of 3"}}) {
        const ShownStep step(json, optionsFor(format));
        EXPECT_NEAR(step.frame(text).center().x(), 180, 0.5);
        EXPECT_NEAR(step.frame(text).top(), step.button("Go").bottom() + 8, 0.5);
    }

    const ShownStep dots(json, optionsFor("dots"));
    // The dots' centres are at 164, 180 and 196, so the middle one lies on the axis of the 360
    // wide card.
    const auto dot = [&](int index) { return dots.pixel({164.0 + 16 * index, dots.card().bottom() - 16}); };
    // The text formats above read "2 of 3", so the current step is the dot of index 1; the other
    // two share the secondary colour.
    EXPECT_EQ(dot(1), QColor("#7856FF"));
    EXPECT_EQ(dot(0), NudgeTheme::defaultLight().contentSecondaryColor);
    EXPECT_EQ(dot(2), dot(0));
}

TEST(StepLayouts, AbsurdLengthsAreDrawnAndComeToRest) {
    // Thirteen form factors meet three lengths: the banner and, for each layout, a modal and two
    // cards whose fixed heights are themselves absurd.
    QList<QJsonObject> formFactors{bannerJson()};
    for (const QString& layout : layouts)
        formFactors << modal(layout) << fixedCard(layout, -5) << fixedCard(layout, 1e9);
    for (const char* length : {"0px", "-40px", "1000000px"})
        for (const QJsonObject& formFactor : formFactors) {
            QJsonObject variables;
            for (const char* name : {"--layout-padding", "--layout-padding-v2", "--layout-gap", "--layout-radius-card",
                                     "--modal-max-height"})
                variables[name] = length;
            const ShownStep step(stepJson(formFactor, {markdownJson("Text"), shortTextJson("why"), buttonJson("Go")}),
                                 {.variables = variables});
            advanceClock(1s);
            // No particular size is expected. What fails is a null image, a height that is
            // infinite or not a number, or a task still queued after a second, as from a layout
            // that never settles.
            EXPECT_FALSE(step.screenshot().isNull());
            EXPECT_TRUE(std::isfinite(step.card().height()));
            EXPECT_FALSE(TaskQueue::earliestDeadline());
        }
}

// A huge text would be laid out on the main thread for many seconds, most of all as one unbroken word.
TEST(StepLayouts, HugeTextsAreShownCutWithAnEllipsis) {
    const QString word(200'000, u'w');
    const QString words = QString("Many words. ").repeated(20'000);
    const ShownStep step(
        stepJson(modal("classic"), {markdownJson(word), markdownJson(words), buttonJson(word)}, {{"title", words}}));
    // What a screen reader reads of each long text: its start, and its length with the ellipsis.
    QStringList shown;
    // The bound of 100 leaves out short texts, so only the three long ones are compared.
    for (const AccessibilityElement& element : step.elements(AccessibilityRole::text))
        if (element.label.size() > 100)
            shown << element.label.left(3) + QString::number(element.label.size()) + element.label.back();
    // With a limit of 10,000 the title is expected as "Man10001…": three letters, the length with
    // the ellipsis counted as one character, and the last character.
    const QString end = QString::number(maxShownTextLength + 1) + QChar(0x2026);
    EXPECT_THAT(shown, ElementsAre("Man" + end, "www" + end, "Man" + end));
    // A label is cut alike: its 10,000 letters take some hundred lines of the button, where 200,000 took thousands.
    EXPECT_LT(step.button(word.left(maxShownTextLength) + QChar(0x2026)).height(), 10'000);
    // The unbroken word has to be split within the card and must not widen it.
    EXPECT_LE(step.card().width(), 360);
}

// A label of 10,000 letters, in words or as one, takes three lines of its button at most and ends in an ellipsis; a
// screen reader still reads all of it, and the title, the text and the close button stay clear.
TEST(StepLayouts, ALongButtonLabelStaysWithinItsNudge) {
    // 834 * 12 is 10,008. The cut to 10,000 ends in "Labe", so the label has no trailing space
    // that could upset the search for it.
    const QString words = QString("Label words ").repeated(834).left(10'000);
    const QString word(10'000, u'w');
    const QList<QJsonObject> formFactors{modal("classic"),     modal("horizontal"),
                                         modal("vertical"),    popoverJson("center"),
                                         pinJson("feed"),      tooltipJson("feed"),
                                         cardJson("feed"),     bannerJson(),
                                         bannerJson("bottom"), bannerJson("top", {{"layout", "vertical"}})};
    for (const QString& label : {words, word}) {
        for (const QJsonObject& formFactor : formFactors) {
            const ShownStep step(
                stepJson(formFactor, {markdownJson("Text"), buttonJson(label), buttonJson("Go")}, {{"title", "Title"}}),
                {.window = {1024, 768}});
            const QRectF button = step.button(label);
            const QString where = formFactor["type"].toString() + formFactor["layout"].toString();
            EXPECT_TRUE(step.card().contains(button)) << qPrintable(where);
            EXPECT_LE(button.height(), 100) << qPrintable(where);
            EXPECT_FALSE(button.intersects(step.frame("Title"))) << qPrintable(where);
            EXPECT_FALSE(button.intersects(step.frame("Text"))) << qPrintable(where);
            // Some form factors, such as the vertical modal without media, have no close button,
            // and asking for its frame makes sense only where there is one.
            if (step.has("Close")) {
                EXPECT_FALSE(button.intersects(step.frame("Close"))) << qPrintable(where);
            }
            // Found by its identifier, the button must still report the full label, however little
            // of it is drawn.
            EXPECT_EQ(step.find("nudgeButton_" + label).label, label);
        }
    }
    // Expects nothing; it only leaves a picture to look at.
    ShownStep(stepJson(modal("classic"), {markdownJson("Text"), buttonJson(words)})).savePng("long-button-label");
}

TEST(BannerLayout, ButtonsAndCloseButtonFollowTheDisplay) {
    const auto content = {markdownJson("Text"), buttonJson("Go"), buttonJson("No")};
    {
        const ShownStep phone(stepJson(bannerJson(), content));
        EXPECT_GT(phone.button("Go").top(), phone.frame("Text").bottom());
        EXPECT_EQ(phone.button("Go").left(), 12);
        // The two buttons share the row equally: (390 - 2 * 12 - 8) / 2 = 179 each, so the second
        // starts 179 + 8 = 187 further right.
        EXPECT_EQ(phone.button("No"), phone.button("Go").translated(187, 0));
    }
    for (const auto& [window, isTitleBesideText] : {std::pair{QSize(844, 390), false}, {QSize(1024, 768), true}}) {
        const ShownStep wide(stepJson(bannerJson("bottom"), content), {.window = window});
        // The comparison is itself the value under test: the title stands beside the text at a
        // width of 1024 but not at 844, while the buttons are to the right of the text in both.
        EXPECT_EQ(wide.frame("Title").right() < wide.frame("Text").left(), isTitleBesideText);
        EXPECT_GT(wide.button("Go").left(), wide.frame("Text").right());
        EXPECT_EQ(wide.frame("Close").right(), window.width() - 12);
        EXPECT_NEAR(wide.frame("Close").center().y(), wide.button("Go").center().y(), 0.5);
    }
    const ShownStep stacked(stepJson(bannerJson("top", {{"layout", "vertical"}}), content), {.window = {1024, 768}});
    EXPECT_NEAR(stacked.frame("Title").center().x(), 512, 0.5);
    // 372 and 652 lie 140 to either side of the centre at 512, so the pair keeps to a row of 280
    // instead of spreading over the banner.
    EXPECT_EQ(stacked.button("Go").left(), 372);
    EXPECT_EQ(stacked.button("No").right(), 652);
    EXPECT_EQ(stacked.frame("Close").topRight(), QPointF(1012, 12));
}

TEST(BannerLayout, ALongTextNeverPushesTheButtonsOutOfTheCard) {
    for (const QSize window : {QSize(390, 844), QSize(844, 390), QSize(1024, 768)}) {
        const ShownStep step(stepJson(bannerJson(), {markdownJson(longText), buttonJson("Go")}), {.window = window});
        // The same 150 in all three windows: the long text has to give way, while title and button
        // stay inside.
        EXPECT_EQ(step.card().height(), 150);
        EXPECT_TRUE(step.card().contains(step.button("Go")));
        EXPECT_TRUE(step.card().contains(step.frame("Title")));
    }
}

} // namespace
} // namespace kestrelon::test

/*
 * Checks what happens to a widget that the host wraps in a KestrelonAnchoredView: how pins and
 * cards find it by its identifier, and what is left when either side goes away. declare() wraps
 * the widget and lets the layout settle; show() or render() then publishes a nudge whose JSON
 * names the identifier. Taps and triggers come back through two members of the fixture. The
 * registry of anchors is shared by the process and lets go of an anchor with a delay, so the tests
 * move the clock themselves, and the fixture's destructor takes things apart in a fixed order.
 */
#include "CardFixtures.h"
#include "PresentationTest.h"

#include "platform/host/Views.h"

#include "observation/AnchorTapHandler.h"
#include "platform/host/Containers.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "targeting/AnchorActionRegistry.h"
#include "targeting/TargetLookup.h"

#include <kestrelon/KestrelonAnchoredView.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// Merged into the JSON of a card or a banner, this has the text typed out over time, so a test
// must advance the clock before it looks for that text.
const QJsonObject typewriter{{"textAnimation", "typewriter"}};

class DeclaredAnchors : public PresentationTest {
protected:
    DeclaredAnchors() {
        anchorTapHandler = [this](const QString& identifier) { taps << identifier; };
    }
    // The registry is the process's, so the anchors must have left it before the next test.
    ~DeclaredAnchors() override {
        // The handler captures this, so it must be cleared before the fixture is gone.
        anchorTapHandler = nullptr;
        // The manager goes before the host because a card that is still shown keeps its anchor
        // registered.
        engagement.manager.reset();
        host.reset();
        // A registration ends a moment after its anchor leaves the screen, within 0.2 seconds in
        // the tests below, so one second is ample.
        advanceClock(1s);
    }

    KestrelonAnchoredView* declare(QWidget* widget, const QString& identifier = "offer") {
        auto* anchor = kestrelonView(widget, identifier, [this] { ++triggers; });
        settle();
        return anchor;
    }
    // Tab 0 is the page with the anchored button, so choosing tab 1 takes the anchor off the
    // screen. The stay is the time that passes before the caller looks at the result.
    void selectTab(int index, Seconds stay) const {
        host->tabs->setCurrentIndex(index);
        advanceClock(stay);
    }
    static bool isRegistered() { return FrameViewRegistry::shared().isRegistered("offer"); }
    QRect cardFrame() const { return screen.frame("nudgeView").toRect(); }

    QStringList taps;
    int triggers = 0;
};

TEST_F(DeclaredAnchors, AnAnchorTakesItsWidgetsPlaceAndCanBePointedAtTappedAndTriggered) {
    const QRect button = frameInWindow(host->primaryButton);
    const KestrelonAnchoredView* anchor = declare(host->primaryButton);
    // The anchor sits at the button's old index in the layout, and the two frames below show that
    // wrapping moved nothing on the screen.
    EXPECT_EQ(host->homeLayout->indexOf(anchor), 1);
    EXPECT_EQ(frameInWindow(host->primaryButton), button);
    EXPECT_EQ(frameInWindow(findTargetView("offer")), button);

    EXPECT_TRUE(clickReachesHost());
    EXPECT_THAT(taps, ElementsAre("offer"));
    EXPECT_TRUE(AnchorActionRegistry::shared().trigger("offer"));
    EXPECT_EQ(triggers, 1);

    show(1, pinJson("offer", {{"isOpenByDefault", true}}));
    EXPECT_TRUE(isShown(1));
    // The host hides the content, not the anchor around it, and the pin must still go.
    host->primaryButton->hide();
    settle();
    EXPECT_FALSE(isShown(1));
}

TEST_F(DeclaredAnchors, TheTriggerLeavesAtOnceAndTheRegistrationAfterAMomentOrWithItsCard) {
    declare(host->primaryButton);
    selectTab(1, 0.1s);
    EXPECT_FALSE(AnchorActionRegistry::shared().trigger("offer"));
    EXPECT_TRUE(isRegistered());
    // Coming back within the delay must cancel the pending removal: after a full second on tab 0
    // the anchor is still registered, and its trigger works again.
    selectTab(0, 1s);
    EXPECT_TRUE(isRegistered() && AnchorActionRegistry::shared().trigger("offer"));
    selectTab(1, 0.2s);
    EXPECT_FALSE(isRegistered());

    selectTab(0, 0s);
    // A card in the anchor holds the registration for as long as it is shown. Two seconds away are
    // ten times the delay that was enough above, and closing the card then ends the registration
    // without any further wait.
    const Nudge nudge = show(1, cardJson("offer"));
    selectTab(1, 2s);
    EXPECT_TRUE(isRegistered());
    closeStep(nudge);
    EXPECT_FALSE(isRegistered());
}

TEST_F(DeclaredAnchors, RightToLeftACardKeepsItsLeftMarginAndItsEndOnTheLeadingAndTrailingSides) {
    host->setLayoutDirection(Qt::RightToLeft);
    declare(host->primaryButton);
    const QRect button = frameInWindow(host->primaryButton);
    // The arguments of cardMargin are top, right, bottom and left, so the left margin is 12. Right
    // to left it lies on the right: the card starts at the button's x and is 12 narrower.
    show(1, cardJson("offer", "before", {{"cardMargin", cardMargin(0, 0, 6, 12)}}));
    EXPECT_EQ(cardFrame(), QRect(button.x(), button.y(), button.width() - 12, cardFrame().height()));
    show(1, cardJson("offer", "after",
                     {{"cardWidth", fixedLength(240)}, {"cardHeight", fixedLength(150)}, {"alignment", "end"}}));
    // The end of a right-to-left line is its left edge, so the 240 wide card starts at the
    // button's x.
    EXPECT_EQ(cardFrame(), QRect(button.x(), button.bottom() + 1, 240, 150));
}

TEST_F(DeclaredAnchors, ACardGoesBeforeAfterOrInPlaceOfTheContent) {
    declare(host->primaryButton);
    const QRect button = frameInWindow(host->primaryButton);
    const QRect field = frameInWindow(host->nameField);

    show(1, cardJson("offer", "before", {{"cardMargin", cardMargin(0, 0, 6, 12)}}));
    EXPECT_EQ(cardFrame(), QRect(button.x() + 12, button.y(), button.width() - 12, cardFrame().height()));
    // QRect::bottom() is the last row inside the card, so the button starts 1 + 6 below it, 6
    // being the card's bottom margin.
    EXPECT_NEAR(frameInWindow(host->primaryButton).top(), cardFrame().bottom() + 7, 1);
    screen.savePng("card-anchored");

    show(1, cardJson("offer", "after",
                     {{"cardWidth", fixedLength(240)}, {"cardHeight", fixedLength(150)}, {"alignment", "end"}}));
    // right() is the last column inside, so a card 240 wide that ends there starts at right() -
    // 239.
    EXPECT_EQ(cardFrame(), QRect(button.right() - 239, button.bottom() + 1, 240, 150));

    show(1, cardJson("offer", "replace"));
    // The content is hidden, but the anchor stays visible to hold the card, so a lookup of the
    // identifier still finds a place on the screen.
    EXPECT_TRUE(host->primaryButton->isHidden());
    EXPECT_TRUE(findTargetView("offer")->isVisible());
    EXPECT_EQ(frameInWindow(findTargetView("offer")).topLeft(), cardFrame().topLeft());
    screen.click("Some text");
    screen.click("Close");
    // Clicks inside the card lie within the anchor too, yet they must not count as taps on the
    // anchor.
    EXPECT_THAT(taps, ElementsAre());
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
    // The Close button alone brings the content back, as no closeStep() is called here.
    EXPECT_TRUE(clickReachesHost());
    EXPECT_EQ(frameInWindow(host->nameField), field);
}

TEST_F(DeclaredAnchors, F6ReachesACardInAnAnchorAndEscapeClosesIt) {
    declare(host->primaryButton);
    host->nameField->setFocus();
    show(1, cardJson("offer", "after"));
    // A card leaves the focus where it was when it appears; F6 is what moves it into the card, and
    // Escape hands it back.
    EXPECT_EQ(QApplication::focusWidget(), host->nameField);
    screen.pressKey(Qt::Key_F6);
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(cardFrame().contains(frameInWindow(focused).center()));
    screen.pressKey(Qt::Key_Escape);
    EXPECT_THAT(engagement.calls, ElementsAre("dismiss 1"));
    settle();
    EXPECT_FALSE(screen.has("nudgeView"));
    EXPECT_EQ(QApplication::focusWidget(), host->nameField);
}

TEST_F(DeclaredAnchors, ACloseStepIsIgnoredForASecondAfterEachPublication) {
    declare(host->primaryButton);
    const Nudge nudge = makeNudge(1, {stepJson(cardJson("offer")), stepJson(cardJson("offer"))});
    // Each publication starts its own second. The close in step 1 comes 1.8 seconds after step 0
    // was published but 0.9 after step 1, so it is ignored as well.
    for (const int step : {0, 1}) {
        render(nudge, step);
        advanceClock(0.9s);
        closeStep(nudge);
        EXPECT_TRUE(screen.has("Title"));
    }
    // 0.9 + 0.2 = 1.1 seconds after the last publication, the same call takes effect.
    advanceClock(0.2s);
    closeStep(nudge);
    EXPECT_FALSE(screen.has("Title"));
    EXPECT_TRUE(manager().activeNudgeViews().empty());
}

TEST_F(DeclaredAnchors, ACardWaitsForItsAnchorOrMovesIntoOneThatComesLate) {
    show(1, cardJson("offer"), {markdownJson("Waited")});
    // A card that still waits for its anchor can be closed at once, and must not turn up when the
    // anchor is declared.
    closeStep(show(2, cardJson("other"), {markdownJson("Closed")}));
    // The host has a widget called row0, so this card first takes that widget's place and later
    // has to move.
    show(3, cardJson("row0", "replace"), {markdownJson("Moved")});
    EXPECT_FALSE(screen.has("Waited"));

    declare(host->primaryButton);
    declare(host->titleLabel, "other");
    declare(host->nameField, "row0");
    // Times(1) rules out that the moved card is also left behind at its first place.
    EXPECT_THAT(screen.labels(), testing::AllOf(testing::Contains("Waited"), testing::Contains("Moved").Times(1)));
    EXPECT_FALSE(screen.has("Closed"));
    // Moving out gives row0 back, and the field inside the new anchor is now the content that is
    // replaced.
    EXPECT_TRUE(host->rows[0]->isVisible() && host->nameField->isHidden());
}

TEST_F(DeclaredAnchors, EachStepHasItsOwnAnswersAndTypesItsOwnText) {
    declare(host->primaryButton);
    const QJsonObject card = cardJson("offer", "after", typewriter);
    const Nudge nudge = makeNudge(1, {stepJson(card, {ratingJson("first", "stars", 5)}),
                                      stepJson(card, {markdownJson("And now?"), ratingJson("second", "stars", 5)})});
    render(nudge);
    advanceClock(2s);
    screen.click("5 of 5 stars");

    // The stored answer is 2, while 5 was clicked in the step before, so a selection carried over
    // from there would show up below.
    render(nudge, 1, {{"second", NumberOrNpsResponse{.blockId = "second", .value = 2, .max = 5}}});
    EXPECT_FALSE(screen.has("And now?"));
    show(2, merged(bannerJson("bottom"), typewriter));
    // The banner has to wait while the card is typing: it has no controller until the clock has
    // moved on.
    EXPECT_FALSE(controller(2));
    advanceClock(3s);
    EXPECT_TRUE(controller(2));
    EXPECT_TRUE(screen.has("And now?"));
    EXPECT_EQ(screen.find("2 of 5 stars").value, "Selected");
    screen.click("1 of 5 stars");
    EXPECT_THAT(engagement.calls, ElementsAre("answer 1 first advance", "answer 1 second advance"));
}

TEST_F(DeclaredAnchors, AResetOrAnotherKindOfStepWithdrawsOnlyItsOwnCard) {
    declare(host->primaryButton);
    show(1, cardJson("offer", "replace"), {markdownJson("Card")});
    // The same variant goes from a card to a banner, so the card must leave the anchor and uncover
    // the button.
    show(1, bannerJson("bottom"));
    EXPECT_TRUE(host->primaryButton->isVisible() && !screen.has("Card"));

    const Nudge older = show(1, cardJson("offer"));
    show(2, cardJson("offer", "replace"), {markdownJson("Card")});
    // The anchor now holds the card of nudge 2. Clearing the older nudge must not empty a place
    // that has passed to another.
    manager().clearFrameRoutedCard(older);
    EXPECT_TRUE(screen.has("Card"));
    manager().removeAllNudgeViews();
    EXPECT_TRUE(host->primaryButton->isVisible() && !screen.has("Card"));
}

TEST_F(DeclaredAnchors, ACardOutlivesItsAnchorAndDoesNotHoldUpOtherTyping) {
    const KestrelonAnchoredView* anchor = declare(host->primaryButton);
    show(1, cardJson("offer", "replace", typewriter), {ratingJson("stars", "stars", 5)});
    screen.click("3 of 5 stars");
    show(2, merged(bannerJson("bottom"), typewriter));
    // The content goes before the anchor around it, while the card is still shown in place of that
    // content. From here on host->primaryButton must not be used.
    delete anchor->content();
    delete anchor;
    // The card had text to type when its anchor went. The banner must not wait for it forever.
    advanceClock(3s);
    EXPECT_TRUE(isShown(2));

    // A new anchor with the same identifier takes the card in again, and the answer given before
    // the deletion is still selected.
    declare(host->nameField);
    EXPECT_EQ(screen.find("3 of 5 stars").value, "Selected");
}

} // namespace
} // namespace kestrelon::test

/*
 * Checks that typed steps take turns while plain ones do not wait. A typed step rendered while
 * another is typing is held back, with the latest render of a variant kept, and follows when the
 * typing ends or can no longer be watched. A dismissal or a reset takes it out of the line.
 */
#include "PresentationTest.h"

#include <QPushButton>

namespace kestrelon::test {
namespace {

const QJsonObject typewriter{{"textAnimation", "typewriter"}};

class TypingGate : public PresentationTest {
protected:
    // The title and the text take about a second and a half to type.
    static QJsonObject typed(const QJsonObject& formFactor = popoverJson()) {
        return stepJson(merged(formFactor, typewriter), {markdownJson("Some text")});
    }

    const Nudge second = makeNudge(2, {typed(bannerJson())});
};

TEST_F(TypingGate, TypedStepsShowOneAfterAnotherAndPlainOnesAtOnce) {
    render(makeNudge(1, {typed()}));
    render(second);
    render(makeNudge(3, {typed()}));
    show(4, popoverJson());
    // Typing takes about 1.5 s, so after 1 s nudge 1 is still at it and 2 waits; after 2 s nudge 2
    // is up, and after 3 s it is the turn of 3. The plain nudge 4 skips the line.
    advanceClock(1s);
    EXPECT_TRUE(isShown(1) && isShown(4));
    EXPECT_FALSE(controller(2));

    advanceClock(1s);
    EXPECT_TRUE(isShown(2));
    EXPECT_FALSE(controller(3));
    advanceClock(1s);
    EXPECT_TRUE(isShown(3));
}

TEST_F(TypingGate, ANudgeWaitsForItsOwnTypingAndOnlyItsLatestStepCounts) {
    const Nudge tour = makeNudge(1, {typed(), typed(), typed(), stepJson(popoverJson())});
    render(tour, 0);
    render(tour, 1);
    render(tour, 2);
    EXPECT_EQ(controller(1)->stepIndex(), 0);
    advanceClock(2s);
    // Step 2 replaced step 1 while step 0 was typing, so step 1 is skipped.
    EXPECT_EQ(controller(1)->stepIndex(), 2);

    render(tour, 1);
    render(tour, 3);
    advanceClock(5s);
    EXPECT_EQ(controller(1)->stepIndex(), 3);
}

TEST_F(TypingGate, OpensWhenTheTypingCannotBeWatched) {
    const QJsonObject openPin = pinJson("primaryButton", {{"isOpenByDefault", true}});
    const Nudge plain = makeNudge(1, {stepJson(popoverJson())});
    const struct {
        const char* name;
        QJsonObject formFactor;
        // Does nothing for the steps that are folded or have no target to begin with; the other
        // cases cut the typing off after both renders.
        Task interrupt = [] {};
    } cases[]{
        {"dismissed", popoverJson(), [&] { closeStep(plain); }},
        {"replaced", popoverJson(), [&] { render(plain); }},
        {"folded tooltip", tooltipJson("primaryButton", {{"marker", markerJson("icon", {{"icon", "helpCircle"}})}})},
        {"folded pin", pinJson("primaryButton", {{"isOpenByDefault", false}})},
        {"no target", pinJson("nowhere", {{"isOpenByDefault", true}})},
        {"waiting card", cardJson("nowhere")},
        {"card deleted with its page", cardJson("firstButton"), [&] { delete host->firstPage; }},
        {"target lost", openPin, [&] { host->primaryButton->hide(); }},
    };
    // The host is shared and not restored between cases, so the ones that delete its page or hide
    // primaryButton come last. The clock is not advanced: nudge 2 must show without the 1.5 s of
    // typing.
    for (const auto& [name, formFactor, interrupt] : cases) {
        render(makeNudge(1, {typed(formFactor)}));
        render(second);
        interrupt();
        settle();
        EXPECT_TRUE(isShown(2)) << name;
        manager().removeAllNudgeViews();
    }
}

TEST_F(TypingGate, DismissalAndResetDropWhatWaits) {
    render(makeNudge(1, {typed()}));
    render(second);
    closeStep(second);
    advanceClock(3s);
    EXPECT_FALSE(controller(2));

    render(makeNudge(1, {typed()}));
    render(second);
    manager().removeAllNudgeViews();
    advanceClock(3s);
    EXPECT_TRUE(manager().activeNudgeViews().empty());
    // No clock step follows, so the reset must have opened the gate as well as emptied the line.
    render(second);
    EXPECT_TRUE(isShown(2));
}

TEST_F(TypingGate, TheLineMovesOnInAnotherWindow) {
    render(makeNudge(1, {typed()}));
    render(second);
    // The new window is built before the old one is deleted. Nudge 1 appears in it, and nudge 2
    // still waits for the typing to end.
    host = std::make_unique<HostApp>();
    settle();
    EXPECT_TRUE(isShown(1));
    EXPECT_FALSE(controller(2));
    advanceClock(2s);
    EXPECT_TRUE(isShown(2));
}

} // namespace
} // namespace kestrelon::test

/*
 * Checks the typewriter's steps and the queue that lets text items type one after another, both on
 * a clock that the tests advance. The queue is observed from outside: each item logs when it is
 * told to type or to show itself in full, and hands its completion to the test, which calls it to
 * let the queue move on. The queue does its work through posted tasks, so the log is read after
 * these have settled.
 */
#include "harness/Harness.h"

#include "views/blocks/TextAnimation.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon::test {
namespace {

TEST(Typewriter, TypesGraphemesAndKeepsLinksWhole) {
    // A link's label grows by one grapheme at a time with its address already in place, so no
    // half-written link appears. Brackets without an address are typed as plain text, and a link
    // with an empty label comes along with the next character.
    const QList<std::pair<QString, QStringList>> cases = {
        {"a[bc](u)d", {"a", "a[b](u)", "a[bc](u)", "a[bc](u)d"}},
        {"👨‍👩‍👧🇸🇪", {"👨‍👩‍👧", "👨‍👩‍👧🇸🇪"}},
        {"*a*", {"*", "*a", "*a*"}},
        {"[a] [b](u)", {"[", "[a", "[a]", "[a] ", "[a] [b](u)"}},
        {"[a](", {"[", "[a", "[a]", "[a]("}},
        {"![](u)a", {"!", "![](u)a"}},
    };
    for (const auto& [text, expected] : cases) {
        QStringList updates;
        int completions = 0;
        TypewriterAnimation animation;
        animation.animate(
            text, [&](const QString& part) { updates.append(part); }, [&] { ++completions; });
        // Completion is due one 80 ms step after the last update. For three updates that is 320
        // ms: the clock stands at 319 here and at 321 after the next advance.
        advanceClock(80ms * expected.size() + 79ms);
        EXPECT_EQ(updates, expected);
        EXPECT_EQ(completions, 0);
        advanceClock(2ms);
        EXPECT_EQ(completions, 1);
        advanceClock(1s);
        EXPECT_EQ(completions, 1);
    }
}

TEST(Typewriter, ShowsATextWithNothingToTypeInFull) {
    for (const QString text : {"", "[](u)"}) {
        std::optional<QString> shown;
        // Copied inside the completion handler, so the test fails if the text is shown only after
        // completion.
        std::optional<QString> shownAtCompletion;
        TypewriterAnimation animation;
        animation.animate(
            text, [&](const QString& part) { shown = part; }, [&] { shownAtCompletion = shown; });
        advanceClock(text.isEmpty() ? 0ms : 81ms);
        EXPECT_EQ(shownAtCompletion, text);
    }
}

TEST(Typewriter, OnlyItsExactNameTypes) {
    EXPECT_FALSE(TextAnimationFactory::make("typewriter")->isInstant());
    for (const std::optional<QString>& name : {std::optional<QString>(), {"none"}, {"Typewriter"}})
        EXPECT_TRUE(TextAnimationFactory::make(name)->isInstant());
}

class Coordinator : public testing::Test {
protected:
    Coordinator() {
        coordinator->onAllAnimationsComplete = [this] { events.append("done"); };
    }

    TextAnimationCoordinator::AnimationItem item(const QString& name, const QString& identifier = {}) {
        // The identifier, not the name, decides whether a later item replaces this one; the name
        // labels the log and finds the completion.
        return {identifier.isEmpty() ? name : identifier,
                [=, this](Task completion) {
                    events.append("type " + name);
                    completions[name] = std::move(completion);
                },
                [=, this] { events.append("show " + name); }};
    }

    // What has happened since the last call.
    QString happened() {
        settle();
        return std::exchange(events, {}).join(", ");
    }

    QStringList events;
    QMap<QString, Task> completions;
    // Declared last, so it is destroyed before the log and the completions that its handlers write
    // to.
    std::unique_ptr<TextAnimationCoordinator> coordinator = std::make_unique<TextAnimationCoordinator>();
};

TEST_F(Coordinator, RunsItemsInTurnOnceStarted) {
    coordinator->register_(item("a"));
    coordinator->register_(item("b"));
    EXPECT_EQ(happened(), "");
    EXPECT_TRUE(coordinator->areAnimationsComplete.get());

    coordinator->scheduleNext();
    coordinator->scheduleNext();
    EXPECT_EQ(happened(), "type a");
    completions["a"]();
    // A repeated completion must count once; otherwise it would end "b" as soon as that began.
    completions["a"]();
    EXPECT_EQ(happened(), "type b");
    EXPECT_FALSE(coordinator->areAnimationsComplete.get());

    completions["b"]();
    EXPECT_EQ(happened(), "done");
    EXPECT_TRUE(coordinator->areAnimationsComplete.get());
}

TEST_F(Coordinator, AStartWithNothingToTypeEndsAfterHalfASecond) {
    coordinator->start();
    advanceClock(499ms);
    EXPECT_EQ(happened(), "");
    advanceClock(2ms);
    EXPECT_EQ(happened(), "done");
}

TEST_F(Coordinator, WaitsForAnItemOnItsWayAndTakesALatecomer) {
    coordinator->registerAfter(100ms, item("a"));
    // The delayed item already counts as pending, so the queue waits for it and does not report
    // that it is done.
    coordinator->scheduleNext();
    EXPECT_EQ(happened(), "");
    advanceClock(101ms);
    completions["a"]();
    EXPECT_EQ(happened(), "type a, done");

    coordinator->register_(item("late"));
    EXPECT_EQ(happened(), "type late");
}

TEST_F(Coordinator, AReplacedItemIsShownAndItsCompletionIgnored) {
    coordinator->register_(item("first", "same"));
    coordinator->register_(item("next"));
    coordinator->scheduleNext();
    EXPECT_EQ(happened(), "type first");

    coordinator->register_(item("second", "same"));
    completions["first"]();
    EXPECT_EQ(happened(), "show first, type second");

    completions["second"]();
    // This identifier has had its turn, so the new item is shown at once and not typed, ahead of
    // the next item in the queue.
    coordinator->register_(item("third", "same"));
    EXPECT_EQ(happened(), "show third, type next");
}

TEST_F(Coordinator, ResetShowsTheRestAndWaitsForANewStart) {
    coordinator->register_(item("a"));
    coordinator->register_(item("b"));
    coordinator->scheduleNext();
    EXPECT_EQ(happened(), "type a");

    coordinator->reset();
    coordinator->register_(item("c"));
    // The completion belongs to the run before the reset, so it must not start "c".
    completions["a"]();
    EXPECT_EQ(happened(), "show a, show b");
    EXPECT_TRUE(coordinator->areAnimationsComplete.get());

    coordinator->scheduleNext();
    EXPECT_EQ(happened(), "type c");
}

TEST_F(Coordinator, MayBeDestroyedByItsHandlerWithWorkPosted) {
    coordinator->onAllAnimationsComplete = [this] { coordinator.reset(); };
    coordinator->register_(item("a"));
    coordinator->start();
    settle();
    completions["a"]();
    // The coordinator must still exist here: the completion above may only post the work that
    // leads to the handler, which then destroys it in the next line.
    coordinator->scheduleNext();
    advanceClock(1s);
    completions["a"]();
    EXPECT_EQ(coordinator, nullptr);
}

} // namespace
} // namespace kestrelon::test

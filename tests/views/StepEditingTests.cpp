/*
 * Checks what a step shows while one of its inputs is edited, and how little it repaints when its
 * text changes. Each test builds a `ShownStep`, drives it by clicks and keys, moves the clock on
 * with `advanceClock`, and then compares frames, focus and stored answers. The classic layout is
 * left through "Done", the horizontal and vertical ones by giving up the focus. Two observers
 * measure cost: an event filter gathers repainted areas, and a translator counts layout builds.
 */
#include "ShownStep.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTranslator>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// The two questions differ in nothing that their `stableId` is made of.
const QList<QJsonObject> twoQuestions{markdownJson("Text"), shortTextJson("first", {{"label", "Name"}}),
                                      shortTextJson("second", {{"label", "Team"}}), buttonJson("Send")};

// Counts text fields only, so 0 is "first" and 1 is "second" of `twoQuestions`. The frame is read
// anew at each call and so follows a change of layout.
QRectF field(const ShownStep& step, int index) {
    return step.elements(AccessibilityRole::textField).at(index).frame;
}

// All that a widget has been asked to repaint.
class Damage : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a `Damage` may go before
    // its widget.
    explicit Damage(QWidget& widget) { widget.installEventFilter(this); }

    QRegion region;

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints while it is watched.
        return false;
    }
};

// The close button looks its label up each time it is built, which it is with every rebuild of the layout around it.
class LayoutRebuilds : public QTranslator {
public:
    // Qt asks the translator installed last first, so this one sees each lookup. The destructor of
    // `QTranslator` uninstalls it.
    LayoutRebuilds() { QCoreApplication::installTranslator(this); }

    mutable int count = 0;

private:
    QString translate(const char*, const char* text, const char*, int) const override {
        count += qstrcmp(text, "Close") == 0 ? 1 : 0;
        // A null string means "no translation here", so the label still reads "Close".
        return {};
    }
};

TEST(StepEditing, TheClassicLayoutShowsOnlyTheEditedQuestionUntilDone) {
    const ShownStep step(stepJson(modalJson(), twoQuestions));
    const QRectF card = step.card();

    step.click(field(step, 1).center());
    step.type("Sales");
    advanceClock(1s);
    EXPECT_TRUE(step.has("Team") && step.has("Title"));
    for (const char* hidden : {"Text", "Name", "Send", "Close"})
        EXPECT_FALSE(step.has(hidden));
    EXPECT_EQ(step.card(), QRectF(0, 0, 360, 844));
    EXPECT_EQ(step.pixel({0, 0}), Qt::white) << "The corners are square.";
    step.savePng("step-editing");

    step.click("Done");
    advanceClock(1s);
    EXPECT_EQ(step.card(), card);
    // The whole list of keys is compared: the question left alone must not gain an empty answer.
    EXPECT_THAT(step.store->responses.peek().keys(), ElementsAre("second"));
    EXPECT_EQ(step.elements(AccessibilityRole::textField).at(0).value, "");
    EXPECT_EQ(step.elements(AccessibilityRole::textField).at(1).value, "Sales");
}

TEST(StepEditing, TypedTextAndButtonsAreBackAfterEditing) {
    const ShownStep step(stepJson(modalJson({{"textAnimation", "typewriter"}}), twoQuestions));
    step.typing->scheduleNext();
    advanceClock(3s);
    // Taken after the 3 s of typing, so texts that start afresh or buttons that stay away after
    // "Done" make the images differ.
    const QImage before = step.screenshot();

    step.click(field(step, 0).center());
    advanceClock(1s);
    step.click("Done");
    advanceClock(1s);
    EXPECT_TRUE(step.screenshot() == before);
}

TEST(StepEditing, WithoutADoneBarEditingEndsWithTheFocus) {
    // The last way out is a point 4 from the card's left edge, inside its padding, where no
    // control lies.
    const std::function<void(const ShownStep&)> waysOut[] = {
        [](const ShownStep& step) { step.pressKey(Qt::Key_Return); },
        [](const ShownStep& step) { step.click("Title"); },
        [](const ShownStep& step) { step.click(step.card().bottomLeft() + QPointF(4, -20)); }};
    for (const char* layout : {"horizontal", "vertical"})
        for (const auto& leave : waysOut) {
            const ShownStep step(stepJson(modalJson({{"layout", layout}}), twoQuestions));
            const QRectF card = step.card();
            step.click(field(step, 0).center());
            advanceClock(1s);
            EXPECT_EQ(step.card().height(), 844);

            leave(step);
            advanceClock(1s);
            EXPECT_EQ(step.card(), card);
        }
}

TEST(StepEditing, WithoutADoneBarTheInputFillsTheRoomAndStaysInSightAboveTheButtons) {
    for (const char* layout : {"horizontal", "vertical"})
        for (const int words : {1, 400}) {
            const ShownStep step(
                stepJson(modalJson({{"layout", layout}}),
                         {markdownJson(QString("Word ").repeated(words)), longTextJson("why"), buttonJson("Send")}),
                {.variables = {{"--modal-max-height", "400px"}}, .window = {390, 500}});
            // A positive delta moves the content up; one this large brings the input that follows
            // 400 words into reach of the click.
            step.wheel({180, 20}, 5000);
            step.click(field(step, 0).center());
            advanceClock(1s);
            // The window's 500 less the padding of 12, for one word as for 400.
            EXPECT_EQ(step.button("Send").bottom(), 488) << layout << words;
            EXPECT_NEAR(field(step, 0).bottom(), step.button("Send").top() - 8, 1) << layout << words;
        }
}

TEST(StepEditing, MovingOnToAnotherInputLeavesItTheFocus) {
    const ShownStep step(stepJson(modalJson({{"layout", "vertical"}}), twoQuestions), {.window = {500, 844}});
    QLineEdit hostField(&step.window());
    hostField.move(370, 0);
    hostField.show();

    step.click(field(step, 0).center());
    // No clock time passes between the clicks. If the first input's loss of focus ended the
    // editing later on, "Sales" would not reach the second.
    step.click(field(step, 1).center());
    advanceClock(1s);
    step.type("Sales");
    EXPECT_EQ(step.store->textValue("second"), "Sales");

    step.click(hostField.geometry().center());
    advanceClock(1s);
    EXPECT_FALSE(step.editing->isEditingMode.peek());
    EXPECT_TRUE(hostField.hasFocus());
}

TEST(StepUpdates, AKeystrokeRepaintsNothingButItsQuestion) {
    // Stands before the step so that its first layout is counted too. The 1 expected below is that
    // build alone.
    const LayoutRebuilds rebuilds;
    const ShownStep step(stepJson(cardJson("feed"), twoQuestions));
    step.click(field(step, 1).center());
    step.type("S");
    advanceClock(1s);

    // Watching starts only here, so what the click and the first letter repaint does not count.
    const Damage damage(step.host());
    step.type("ales");
    EXPECT_FALSE(damage.region.isEmpty());
    EXPECT_TRUE(field(step, 1).adjusted(-8, -8, 8, 8).contains(damage.region.boundingRect()));
    EXPECT_EQ(rebuilds.count, 1);
}

TEST(StepUpdates, ATypewriterTickRepaintsOnlyItsTextAndAStepAtRestDoesNothing) {
    const LayoutRebuilds rebuilds;
    const ShownStep step(stepJson(modalJson({{"textAnimation", "typewriter"}}), twoQuestions));
    step.typing->scheduleNext();
    advanceClock(0.1s);

    Damage damage(step.host());
    advanceClock(0.2s);
    // Copied before the clock runs on, because `damage` goes on growing once the text below the
    // title is typed.
    const QRect titleTicks = damage.region.boundingRect();

    advanceClock(3s);
    EXPECT_FALSE(titleTicks.isEmpty());
    EXPECT_LT(titleTicks.bottom(), step.frame("Text").top());
    EXPECT_EQ(rebuilds.count, 1);
    // No queued task remains after typing, so nothing is due in the 60 s that follow.
    EXPECT_FALSE(TaskQueue::earliestDeadline());
    damage.region = {};
    advanceClock(60s);
    EXPECT_TRUE(damage.region.isEmpty());
}

} // namespace
} // namespace kestrelon::test

#include "debug/ToastManager.h"
#include "harness/ViewHarness.h"

#include <thread>

namespace kestrelon::test {
namespace {

class ToastTest : public testing::Test {
protected:
    QRect card(const QString& message) const {
        const QWidget* view = screen.window().childAt(screen.frame(message).center().toPoint());
        return view ? view->geometry() : QRect();
    }

    void show(const QString& message, double duration, DebugStatus status = DebugStatus::success) {
        ToastManager::shared().show(message, status, duration);
    }

    int hostTaps = 0;
    ViewHarness screen{ColorView(Qt::white).onTapGesture([this] { ++hostTaps; })};
};

TEST_F(ToastTest, ComesFromAnyThreadSitsUnderTheSafeAreaAndLeavesAfterItsDuration) {
    simulateSafeAreaInsets(&screen.window(), {0, 40, 0, 0});
    std::thread([this] { show("Captured", 3); }).join();
    advanceClock(1s);
    EXPECT_EQ(card("Captured"), QRect(16, 56, 358, 44));
    EXPECT_EQ(screen.elements(AccessibilityRole::image).at(0).value, "checkmark.circle.fill");

    screen.click(QPointF(200, 108));
    EXPECT_EQ(hostTaps, 1) << "the shadow takes no clicks";
    screen.resize({600, 844});
    advanceClock(1.9s);
    EXPECT_EQ(card("Captured"), QRect(16, 56, 568, 44));
    advanceClock(0.5s);
    EXPECT_FALSE(screen.has("Captured"));
}

TEST_F(ToastTest, StacksDownwardsAndClosesTheGapOfAClosedOne) {
    const QString second = "The upload has failed because the server could not be reached in time. Try again later.";
    show("First", 5);
    show(second, 5, DebugStatus::error);
    show("Third", 5, DebugStatus::info);
    advanceClock(1s);
    screen.savePng("toasts");
    EXPECT_GT(card(second).height(), card("First").height());
    EXPECT_EQ(card(second).top(), card("First").bottom() + 1 + 8);
    EXPECT_EQ(card("Third").top(), card(second).bottom() + 1 + 8);

    screen.click(screen.elements(AccessibilityRole::button).at(1).frame.center());
    advanceClock(1s);
    EXPECT_FALSE(screen.has(second));
    EXPECT_EQ(card("Third").top(), card("First").bottom() + 1 + 8);
}

TEST_F(ToastTest, IsDroppedWithoutAWindowAndSurvivesItsWindow) {
    screen.window().hide();
    show("Dropped", 5);
    settle();
    {
        const ViewHarness other(EmptyView());
        show("Orphan", 5);
        advanceClock(0.1s);
        EXPECT_TRUE(other.has("Orphan"));
    }
    screen.window().show();
    show("Next", 5);
    advanceClock(1s);
    EXPECT_EQ(screen.labels(), QStringList({"Next", "Close"}));
    EXPECT_EQ(card("Next").top(), 16);
}

} // namespace
} // namespace kestrelon::test

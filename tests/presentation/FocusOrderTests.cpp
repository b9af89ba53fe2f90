/*
 * Walks through nudges with the keyboard and checks where the focus goes, in what order, and how
 * its ring is painted. Most controls are painted by a HostingView and are not widgets, so Qt sees
 * the focus on the hosting view while the view's own tree knows which control has it; text editors
 * are real widgets inside it. focusedControl() joins these two views into one answer, and the
 * tests press keys and compare the labels it gives. The clock is advanced after key presses, so
 * that a change such as opening an editor is over before the next look.
 */
#include "PresentationTest.h"

#include "ui/tree/ViewTree.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace kestrelon::test {
namespace {

using testing::ElementsAreArray;

// Takes the view itself if it is a hosting view, otherwise one found below it. The result is null
// for a null view or one without a hosting view.
HostingView* hostingViewOf(QWidget* view) {
    if (auto* hosting = qobject_cast<HostingView*>(view))
        return hosting;
    return view ? view->findChild<HostingView*>() : nullptr;
}

// The control that has the keyboard focus: a painted one has the ring, an editor Qt's focus.
std::optional<AccessibilityElement> focusedControl() {
    QWidget* widget = QApplication::focusWidget();
    HostingView* hosting = qobject_cast<HostingView*>(widget);
    if (!hosting && widget)
        hosting = qobject_cast<HostingView*>(widget->parentWidget());
    if (!hosting)
        return std::nullopt;
    // An element matches if its node has the focus in the tree or if its own widget has Qt's
    // focus. The first match whose node can take the focus wins, and the answer is empty when the
    // focus is in the host.
    for (const AccessibilityElement& element : hosting->accessibilityElements()) {
        const bool isFocused = element.node && (element.node == hosting->tree().focus().focused() ||
                                                (element.widget && element.widget == widget));
        if (isFocused && element.node->isFocusable())
            return element;
    }
    return std::nullopt;
}

// Adds a walk with Tab through one nudge, which needs to be active when it is looked up.
class FocusOrder : public PresentationTest {
protected:
    HostingView* hostingOf(qint64 variantId) const {
        return hostingViewOf(manager().activeNudgeViews().at(variantId).viewController->view());
    }

    // The controls that Tab visits from the first one, until it leaves the nudge or comes round again.
    std::vector<AccessibilityElement> tabWalk(qint64 variantId) const {
        HostingView* hosting = hostingOf(variantId);
        // isAncestorOf() is false for the view itself, hence the second comparison. A nudge that
        // already has the focus, as a modal may, is left as it is.
        if (!hosting->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != hosting)
            hosting->setFocus(Qt::TabFocusReason);
        settle();
        std::vector<AccessibilityElement> visited;
        // The hosting view may have Qt's focus before any of its controls is chosen; one Tab then
        // leads to the first.
        if (QApplication::focusWidget() == hosting && !hosting->tree().focus().focused())
            screen.pressKey(Qt::Key_Tab);
        // The longest order expected below has seven stops, so 20 presses are enough, and a walk
        // that never comes round still ends.
        for (int presses = 0; presses < 20; ++presses) {
            const std::optional<AccessibilityElement> focused = focusedControl();
            // Coming round is recognised by the label of the first control, so no later control
            // may share that label.
            if (!focused || (!visited.empty() && focused->label == visited.front().label))
                break;
            visited.push_back(*focused);
            screen.pressKey(Qt::Key_Tab);
            advanceClock(0.5s);
        }
        return visited;
    }
};

TEST_F(FocusOrder, TabVisitsTheControlsOfEveryKindInReadingOrderAndPassesEveryEditor) {
    const QList<QJsonObject> content{markdownJson("Tell us"), ratingJson("score", "stars", 3),
                                     longTextJson("why", {{"prompt", "Why"}}), buttonJson("Send"),
                                     buttonJson("Later", "step_back")};
    // The markdown block takes no focus and so is missing, while each star is a stop of its own.
    const QStringList survey{"Close", "1 of 3 stars", "2 of 3 stars", "3 of 3 stars", "Why", "Send", "Later"};
    const struct {
        const char* kind;
        Nudge nudge;
        QStringList order;
        bool goesRound;
    } cases[]{
        {"modal", makeNudge(1, {stepJson(modalJson(), content)}), survey, true},
        {"popover", makeNudge(2, {stepJson(popoverJson("top-center"), content)}), survey, false},
        {"pin", makeNudge(3, {stepJson(pinJson("primaryButton", {{"isOpenByDefault", true}}), content)}), survey,
         false},
        {"card", makeNudge(4, {stepJson(cardJson("primaryButton"), content)}), survey, false},
        {"banner", makeNudge(5, {stepJson(bannerJson("top"), content)}), {"Close", "Send", "Later"}, false},
        {"carousel",
         makeNudge(6,
                   {stepJson(modalJson(), content, {{"title", "One"}}), stepJson(modalJson(), {}, {{"title", "Two"}})},
                   {{"isCarousel", true}}),
         survey, true},
    };
    // The banner's order has no stars and no text field, though it gets the same content. The
    // carousel's order is that of its first step alone.
    for (const auto& [kind, nudge, order, goesRound] : cases) {
        SCOPED_TRACE(kind);
        render(nudge);
        HostingView* hosting = hostingOf(nudge.variantId);
        ASSERT_TRUE(hosting);
        // Otherwise Tab would type a tab character into the editor and the walk would be stuck
        // there.
        for (const QPlainTextEdit* editor : hosting->findChildren<QPlainTextEdit*>())
            EXPECT_TRUE(editor->tabChangesFocus());

        QStringList visited;
        for (const AccessibilityElement& control : tabWalk(nudge.variantId))
            visited << control.label;
        EXPECT_EQ(visited, order);
        // A modal keeps Tab inside; past the end of any other, it goes on in the host.
        const std::optional<AccessibilityElement> after = focusedControl();
        // tabWalk() stops with the focus where the last Tab put it: on the first control again in
        // a modal, on no control of a nudge in the others.
        EXPECT_EQ(after && after->label == order.front(), goesRound);
        closeStep(nudge);
    }
}

TEST_F(FocusOrder, TheEndsOfATextAnswersEditingLayoutLeadOnToTheRestOfTheStep) {
    const Nudge nudge =
        makeNudge(1, {stepJson(modalJson(), {markdownJson("Tell us"), longTextJson("why", {{"prompt", "Why"}}),
                                             buttonJson("Send")})});
    render(nudge);
    const auto press = [&](Qt::Key key) {
        screen.pressKey(key);
        advanceClock(0.5s);
        const std::optional<AccessibilityElement> focused = focusedControl();
        // "Done" is on the screen while the answer is being edited, so its presence stands for the
        // editing state.
        return std::pair(focused ? focused->label : "", screen.has("Done"));
    };
    using Stop = std::pair<QString, bool>;
    // Each key, then where the focus is and whether the answer is being edited.
    const std::pair<Qt::Key, Stop> keys[]{
        {Qt::Key_Tab, {"Close", false}},  {Qt::Key_Tab, {"Why", true}},      {Qt::Key_Tab, {"Send", false}},
        {Qt::Key_Backtab, {"Why", true}}, {Qt::Key_Backtab, {"Done", true}}, {Qt::Key_Backtab, {"Close", false}},
        {Qt::Key_Tab, {"Why", true}},     {Qt::Key_Backtab, {"Done", true}}, {Qt::Key_Space, {"Send", false}},
        {Qt::Key_Space, {"Send", false}},
    };
    for (const auto& [key, stop] : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString() + " to " + stop.first.toStdString());
        EXPECT_EQ(press(key), stop);
    }
    EXPECT_TRUE(engagement.calls.contains("exec 1 Send"));

    // A click on "Done" shows no ring afterwards.
    render(nudge);
    // Opens the editor with the mouse, the counterpart of the Tab that opened it above.
    screen.click(screen.elements(AccessibilityRole::textField).at(0).frame.center());
    screen.click("Done");
    EXPECT_EQ(focusedControl(), std::nullopt);
}

TEST_F(FocusOrder, TheRingStandsApartAroundAFocusedButtonInEitherScheme) {
    for (const QString mode : {"lightMode", "darkMode"}) {
        SCOPED_TRACE(mode.toStdString());
        const QColor background(mode == "darkMode" ? "#1C1C1E" : "#FFFFFF");
        // Setting the background in the theme gives the gap a known colour to compare with in both
        // schemes.
        theme = themeJson(mode, {{"--background-primary", background.name()}});
        const Nudge nudge = makeNudge(1, {stepJson(modalJson(), {markdownJson("Tell us"), buttonJson("Send"),
                                                                 buttonJson("Later", "step_back")})});
        render(nudge);
        const QRectF send = screen.frame("Send");
        const double x = send.center().x();
        // Taken before the button has the focus, one pixel inside its top edge, to show later that
        // the ring does not paint over the button.
        const QColor fill = screen.pixel({x, send.top() + 1});
        // Stops as soon as "Send" has the focus; if five presses do not get there, the pixel
        // checks below fail.
        for (int presses = 0; presses < 5 && screen.find("Send").node != hostingOf(1)->tree().focus().focused();
             ++presses)
            screen.pressKey(Qt::Key_Tab);
        screen.savePng("focus-ring-" + mode);
        // From the inside out: the button, untouched; a gap; the ring.
        EXPECT_EQ(screen.pixel({x, send.top() + 1}), fill);
        // At the middle of the top edge, one pixel above the button is still background, and three
        // pixels above is the ring.
        EXPECT_EQ(screen.pixel({x, send.top() - 1}), background);
        EXPECT_EQ(screen.pixel({x, send.top() - 3}), QColor(0, 122, 255));
        closeStep(nudge);
    }
}

} // namespace
} // namespace kestrelon::test

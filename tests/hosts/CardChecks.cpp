// In each host: a card before, after or in place of a widget that the selector captured goes into the host's layout
// beside it, and when it goes the host has every widget where it was and its window its size.

#include "HostWidgets.h"
#include "OurViews.h"
#include "StrangerHost.h"
#include "harness/NudgeFixtures.h"
#include "platform/host/Overlay.h"
#include "platform/host/Views.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QMainWindow>

#include <iostream>

namespace kestrelon::test {
namespace {

constexpr auto cardText = "A card from a stranger";

// How the host holds the card's target.
enum class Holder { centralWidget, gridCell, formRow };

struct CardCase {
    Holder holder;
    QString position;
};

// The layout that arranges the widget itself, nested ones searched too.
QLayout* layoutHolding(QLayout* layout, const QWidget* widget) {
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int index = 0; index < layout->count(); ++index) {
        if (QLayout* found = layoutHolding(layout->itemAt(index)->layout(), widget))
            return found;
    }
    return nullptr;
}

bool isHeldBy(Holder holder, QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (holder == Holder::centralWidget) {
        const auto* window = qobject_cast<QMainWindow*>(widget->window());
        return window && window->centralWidget() == widget;
    }
    QLayout* layout = parent ? layoutHolding(parent->layout(), widget) : nullptr;
    return holder == Holder::gridCell ? qobject_cast<QGridLayout*>(layout) != nullptr
                                      : qobject_cast<QFormLayout*>(layout) != nullptr;
}

// The host's visible widgets without visible children of their own, which a card laid over the host would cover.
QWidgetList visibleLeaves(const QList<QPointer<QWidget>>& widgets) {
    QWidgetList leaves;
    for (QWidget* widget : widgets) {
        if (!widget || !widget->isVisible())
            continue;
        const QWidgetList children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (std::ranges::none_of(children, [](const QWidget* child) { return isSubview(child) && child->isVisible(); }))
            leaves << widget;
    }
    return leaves;
}

QString nameOf(Holder holder) {
    return holder == Holder::centralWidget ? "central" : holder == Holder::gridCell ? "grid" : "form";
}

void PrintTo(const CardCase& card, std::ostream* out) {
    *out << qPrintable(card.position) << ' ' << qPrintable(nameOf(card.holder));
}

class StrangerCard : public StrangerHost, public testing::WithParamInterface<CardCase> {};

TEST_P(StrangerCard, TakesItsPlaceAndGivesItBack) {
    const CardCase& card = GetParam();
    QList<QPointer<QWidget>> hostWidgets;
    for (QWidget* widget : window->findChildren<QWidget*>())
        hostWidgets << widget;
    capture = sdk->capture();
    const auto target = captured([&](QWidget* widget) { return isHeldBy(card.holder, widget); });
    if (!target)
        GTEST_SKIP() << "The capture holds no widget that " << qPrintable(describe(window)) << " holds that way";
    const auto& [path, widget] = *target;
    // What the selector's capture did to the host is for the window checks to judge; a card is measured against the
    // host as it was just before the card.
    treeBefore = WidgetTree::ofTheHost(WidgetTree::Overlay::leftOut);
    sizeBefore = window->size();
    const QRect targetBefore = frameInWindow(widget);
    std::cout << "A card " << qPrintable(card.position) << ' ' << qPrintable(describe(widget)) << " by \""
              << qPrintable(path) << "\"\n";

    sdk->show(strangerNudge(3, cardJson(path, card.position), "A stranger's card", cardText));
    const auto shown = shownNudge(cardText);
    ASSERT_TRUE(shown) << "No card " << qPrintable(card.position) << ' ' << qPrintable(describe(widget)) << " ("
                       << qPrintable(path) << "); the integration heard: " << qPrintable(sdk->story().join(", "));
    savePicture(shown->first, "card");
    const QRect frame = shown->second;
    EXPECT_EQ(describe(shown->first), describe(window)) << "The card is not in its target's window";
    EXPECT_TRUE(window->rect().contains(frame))
        << "The card at " << printed(frame) << " leaves its window " << printed(window->rect());
    QRect targetNow = frameInWindow(widget);
    // A card before or after a container that arranges its own column goes at that column's start or end, and one in
    // its place stands in for its content: it is measured against the rest of the container's content.
    const auto ours = findOurs(cardText);
    const bool isInside = ours && widget->isAncestorOf(ours->host);
    if (isInside) {
        targetNow = {};
        for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->isAncestorOf(ours->host) && !isInOverlay(child))
                targetNow |= frameInWindow(child);
    }
    if (card.position == "before")
        EXPECT_LE(frame.bottom(), targetNow.top())
            << "The card at " << printed(frame) << " is not above " << printed(targetNow);
    else if (card.position == "after")
        EXPECT_GE(frame.top(), targetNow.bottom())
            << "The card at " << printed(frame) << " is not below " << printed(targetNow);
    else
        EXPECT_TRUE(isInside ? targetNow.isNull() : !widget->isVisible())
            << "The card replaced nothing; what it should stand for shows at " << printed(targetNow);
    EXPECT_TRUE(areBeside(frame, card.position == "replace" ? targetBefore : targetNow, 32))
        << "The card at " << printed(frame) << " is not beside its target at " << printed(targetNow);
    QStringList covered;
    for (const QWidget* leaf : visibleLeaves(hostWidgets)) {
        if (shownFrameInWindow(leaf).intersects(frame.adjusted(1, 1, -1, -1)))
            covered << describe(leaf);
    }
    EXPECT_EQ(covered.join(", "), "") << "The card at " << printed(frame) << " lies over these widgets of the host";

    ASSERT_TRUE(clickOurs("Close"));
    EXPECT_FALSE(findOurs(cardText)) << "The card stayed after its close button was clicked";
    EXPECT_EQ(sdk->story(), QStringList({"Viewed 0", "Dismissed 0"}));
    EXPECT_EQ(window->size(), sizeBefore) << "The window kept a size that the card gave it";
    expectTheHostAsItWas();
}

std::string caseName(const testing::TestParamInfo<CardCase>& info) {
    const QString& position = info.param.position;
    return (nameOf(info.param.holder) + position.front().toUpper() + position.sliced(1)).toStdString();
}

std::vector<CardCase> allCases() {
    std::vector<CardCase> cases;
    for (const Holder holder : {Holder::centralWidget, Holder::gridCell, Holder::formRow})
        for (const char* position : {"before", "after", "replace"})
            cases.push_back({holder, position});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cards, StrangerCard, testing::ValuesIn(allCases()), caseName);

} // namespace
} // namespace kestrelon::test

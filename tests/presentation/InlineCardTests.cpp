/*
 * Checks cards that are put straight into the host's own layouts, before, after or in place of a
 * widget found by its object name. The main demand is that a card makes room for itself while it
 * is shown and gives the place back when it goes, so hostState() is compared before and after. A
 * subscription in the fixture repositions the nudges on each layout of the host, which would turn
 * a card that keeps changing the layout into an endless loop. The remaining tests change, hide or
 * delete host widgets while a card is shown.
 */
#include "CardFixtures.h"
#include "PresentationTest.h"

#include "platform/host/Views.h"

#include "platform/host/Containers.h"
#include "platform/host/Focus.h"
#include "platform/host/HostEvents.h"
#include "presentation/cards/CardEmbedKeyboardDismiss.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace kestrelon::test {
namespace {

// The order is top, right, bottom, left: 16 on the left and 8 on the right, so a card with these
// margins is at most 24 narrower than its row.
const QJsonObject withMargins{{"cardMargin", cardMargin(4, 8, 12, 16)}};

class InlineCards : public PresentationTest {
protected:
    // All that a card could disturb.
    QStringList hostState() const {
        settle();
        QStringList state;
        // A hidden widget is written with an empty rectangle, so a stale geometry that nobody sees
        // makes no difference. A widget left behind by a card would add an entry.
        for (const QWidget* view : host->homePage->findChildren<QWidget*>())
            state << QDebug::toString(view) + QDebug::toString(view->isVisible() ? view->geometry() : QRect()) +
                         QDebug::toString(view->minimumSize());
        // The order of the items and their stretch are kept apart from the widgets, as a layout
        // can be upset without a widget looking different.
        for (int index = 0; index < host->homeLayout->count(); ++index)
            state << QDebug::toString(host->homeLayout->itemAt(index)->widget()) +
                         QString::number(host->homeLayout->stretch(index));
        return state;
    }

    void takeDown(const Nudge& nudge) {
        closeStep(nudge);
        // Widgets released with deleteLater() live until their DeferredDelete event is delivered.
        // Sending it here makes sure they are gone before a caller looks at the host again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A panel in a grid, which has no place for a card.
    QWidget* addPanel() const {
        auto* grid = new QGridLayout;
        auto* panel = new QWidget;
        panel->setObjectName("panel");
        panel->setMinimumHeight(30);
        grid->addWidget(panel);
        host->homeLayout->insertLayout(3, grid);
        host->homeLayout->setStretchFactor(host->scrollArea, 1);
        return panel;
    }

    // Counts log messages, so a test compares two counts and does not rely on the total.
    static qsizetype repositionings() { return loggedMessages().filter("Repositioning Nudge").size(); }

    // As the SDK does, so that a card which disturbed the layout each time would never come to rest.
    Subscription layouts =
        hostEvents().hostingRootDidLayout.connect([this](QWidget*) { manager().repositionAnchoredNudges(); });
};

TEST_F(InlineCards, ACardReflowsTheLayoutComesToRestAndLeavesNoTrace) {
    // An unusual stretch, so that a card which put back a default one would be noticed.
    host->homeLayout->setStretchFactor(host->scrollArea, 3);
    const QStringList before = hostState();
    const QRect button = frameInWindow(host->primaryButton);
    const int gap = host->homeLayout->spacing();

    for (const QString position : {"before", "after", "replace"}) {
        for (const QJsonObject& extra : {QJsonObject(), withMargins}) {
            SCOPED_TRACE(qPrintable(position + QDebug::toString(extra)));
            const Nudge nudge = show(1, cardJson("primaryButton", position, extra));
            // The slot is the card's frame with its margins added. QMargins takes left, top,
            // right, bottom, so the numbers of withMargins appear here in another order.
            const QRect slot = frameOf(1) + (extra.isEmpty() ? QMargins() : QMargins(16, 4, 8, 12));
            // Before and in place of the button, the slot starts where the button did; after it,
            // it starts one layout spacing below.
            const int top = position == "after" ? button.bottom() + 1 + gap : button.top();
            EXPECT_TRUE(isShown(1));
            EXPECT_EQ(slot, QRect(button.left(), top, button.width(), slot.height()));
            EXPECT_TRUE(QRectF(frameOf(1)).contains(screen.frame("Some text")));
            // Whatever follows the card must start one spacing below the slot: the button if the
            // card is before it, otherwise the name field.
            EXPECT_EQ(frameInWindow(position == "before" ? static_cast<QWidget*>(host->primaryButton) : host->nameField)
                          .top(),
                      slot.bottom() + 1 + gap);
            EXPECT_EQ(host->primaryButton->isVisible(), position != "replace");

            const qsizetype settled = repositionings();
            manager().updateAllNudgePositions();
            advanceClock(3s);
            // The one extra repositioning is the call above. Three quiet seconds add none, so the
            // layout has come to rest.
            EXPECT_EQ(repositionings(), settled + 1);

            takeDown(nudge);
            EXPECT_EQ(hostState(), before);
        }
    }
}

TEST_F(InlineCards, SizeAndAlignmentDecideTheFrameAndNeverWidenTheWindow) {
    const QRect row = frameInWindow(host->primaryButton);
    const auto sized = [](double width, const QString& alignment) {
        return merged(withMargins, {{"cardWidth", fixedLength(width)}, {"alignment", alignment}});
    };
    // Each case gives the extra JSON, the card's x within the row and its width. Centring is on
    // the whole row, not on the part between the margins. A huge width is cut to the row less 16 +
    // 8, and a fixed width without a value fills the row.
    const std::tuple<QJsonObject, int, int> cases[]{
        {sized(200, "start"), 16, 200},
        {sized(200, "center"), (row.width() - 200) / 2, 200},
        {sized(200, "end"), row.width() - 208, 200},
        {sized(1e12, "center"), 16, row.width() - 24},
        {{{"cardWidth", QJsonObject{{"type", "fixed"}}}}, 0, row.width()},
    };
    // Right to left, the left margin and the start are on the right: each frame is the mirror image of its own.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        host->setLayoutDirection(direction);
        for (const auto& [extra, x, width] : cases) {
            show(1, cardJson("primaryButton", "after", extra));
            // In a row 300 wide, a card of 200 at x 16 is mirrored to 300 - 16 - 200 = 84.
            const int leadingX = direction == Qt::RightToLeft ? row.width() - x - width : x;
            EXPECT_EQ(QPoint(frameOf(1).x() - row.x(), frameOf(1).width()), QPoint(leadingX, width)) << direction;
        }
    }
    host->setLayoutDirection(Qt::LeftToRight);
    // A height of half a pixel still gives a card one pixel high.
    for (const auto& [asked, height] : {std::pair(150.0, 150), std::pair(0.5, 1)}) {
        show(1, cardJson("primaryButton", "after", {{"cardHeight", fixedLength(asked)}}));
        EXPECT_EQ(frameOf(1).height(), height);
    }
    // Not even the width of 1e12 has pushed the window beyond its size.
    EXPECT_EQ(host->size(), QSize(390, 844));
}

TEST_F(InlineCards, ACardFollowsTheWidthTheScrollingAndTheOrderOfItsStack) {
    show(1, cardJson("row2", "after", withMargins), {markdownJson(QString("Many words. ").repeated(12))});
    screen.savePng("card-inline");
    const int wideHeight = frameOf(1).height();
    // The narrower window wraps the text into more lines, so the card must be measured again and
    // grow.
    host->resize(280, 844);
    host->scrollArea->verticalScrollBar()->setValue(50);
    auto* list = asStack(host->scrollArea->widget());
    list->insertWidget(3, new QLabel("New"));
    settle();
    EXPECT_GT(frameOf(1).height(), wideHeight);
    // With a new label inserted and the list scrolled, the card still comes straight after row 2:
    // one spacing, then its top margin of 4.
    EXPECT_EQ(frameOf(1).top(), frameInWindow(host->rows[2]).bottom() + 1 + list->spacing() + 4);
}

TEST_F(InlineCards, ReplacingNeverRevealsWhatTheHostHid) {
    host->rows[1]->hide();
    // The name makes the whole list the target, so that one card hides many widgets at once.
    host->scrollArea->widget()->setObjectName("list");
    const Nudge nudge = show(1, cardJson("list", "replace"));
    EXPECT_TRUE(isShown(1));
    EXPECT_TRUE(std::ranges::none_of(host->rows, &QWidget::isVisible));

    // The host hides one more row and deletes another while the card covers them. Taking the card
    // down must respect both.
    host->rows[2]->hide();
    delete host->rows.takeLast();
    takeDown(nudge);
    // Rows 1 and 2 were hidden by the host, one before and one during the card, and stay hidden;
    // the others return.
    for (const QWidget* row : host->rows)
        EXPECT_EQ(row->isVisible(), row != host->rows[1] && row != host->rows[2]) << qPrintable(row->objectName());
}

TEST_F(InlineCards, AStackHoldsOnlyTheNewestCardUntilThatLeaves) {
    show(1, cardJson("primaryButton", "replace", withMargins));
    const Nudge newer = show(2, cardJson("nameField"));
    // Updating the positions must not let the older card back in beside the newer one, although
    // its target is in the same layout.
    manager().updateAllNudgePositions();
    settle();
    EXPECT_FALSE(isShown(1));
    EXPECT_TRUE(isShown(2) && host->primaryButton->isVisible());

    takeDown(newer);
    // The older card was set aside, not dropped: it returns and hides the button again.
    EXPECT_TRUE(isShown(1) && host->primaryButton->isHidden());
}

TEST_F(InlineCards, AMinimumHeightThatTheHostSetsMeanwhileOutlastsTheCard) {
    QWidget* panel = addPanel();
    const Nudge nudge = show(1, cardJson("panel", "replace", {{"cardHeight", fixedLength(200)}}));
    // Set while the card is shown. Putting back the 30 that the panel had before would undo the
    // host's change.
    panel->setMinimumHeight(77);
    settle();
    takeDown(nudge);
    EXPECT_EQ(panel->minimumHeight(), 77);
}

TEST_F(InlineCards, AParentOfFixedSizeKeepsItsFrameAndTheCardItsTop) {
    QWidget window;
    window.setFixedSize(300, 60);
    (new QPushButton(&window))->setObjectName("byHand");
    showAndActivate(window);
    show(1, cardJson("byHand", "after", merged(withMargins, {{"cardHeight", fixedLength(100)}})));
    // The card is 300 - 16 - 8 = 276 wide. At a height of 100 it does not fit into the 60 of the
    // window, so it keeps its top at 0 and runs over the bottom.
    EXPECT_EQ(frameOf(1), QRect(16, 0, 276, 100));
    EXPECT_EQ(window.size(), QSize(300, 60));
}

TEST_F(InlineCards, AResetOrAnotherKindOfStepGivesThePlaceBack) {
    const QStringList before = hostState();
    // Neither ending goes through closeStep(): one shows the same variant as a popover, the other
    // resets the manager.
    const Task endings[]{[&] { show(1, popoverJson()); }, [&] { manager().removeAllNudgeViews(); }};
    for (const Task& end : endings) {
        show(1, cardJson("primaryButton", "replace", withMargins));
        end();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(hostState(), before);
    }
}

TEST_F(InlineCards, TheHostMayDeleteTheTargetTheStacksItemsOrTheWindow) {
    const int top = frameInWindow(host->primaryButton).top();
    show(1, cardJson("primaryButton", "replace", withMargins));
    // The button is hidden behind the card when it is deleted. The card must go and the field move
    // up to where the button was, not leave a gap.
    delete host->primaryButton;
    advanceClock(2s);
    EXPECT_FALSE(isShown(1));
    EXPECT_NEAR(frameInWindow(host->nameField).top(), top, 1);

    show(2, cardJson("row3", "replace", withMargins));
    // takeAt() hands over the item, so the loop deletes both the item and its widget, and ends
    // when the layout returns null. The card's own place in the layout is not spared.
    while (const std::unique_ptr<QLayoutItem> item{host->scrollArea->widget()->layout()->takeAt(0)})
        delete item->widget();
    advanceClock(2s);

    // One card for a target in a grid and one in the box layout are both shown when the window
    // goes.
    addPanel();
    show(3, cardJson("panel", "replace"));
    show(4, cardJson("titleLabel", "after", withMargins));
    host.reset();
    advanceClock(2s);
    EXPECT_FALSE(isShown(2) || isShown(3) || isShown(4));
}

TEST_F(InlineCards, ATapOutsideEndsTheCardsEditingButLeavesTheHostsFocusAlone) {
    // Calls the handler directly with a point on a host label, outside the card.
    const auto tapLabel = [&] {
        CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(host.get(), frameInWindow(host->titleLabel).center());
    };
    show(1, cardJson("primaryButton"), {shortTextJson("name")});
    const QWidget* input = screen.elements(AccessibilityRole::textField).at(0).widget;
    screen.click(frameInWindow(input).center());
    screen.type("Ada");
    advanceClock(1s);
    // A tap inside the input itself must not end the editing.
    CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(host.get(), frameInWindow(input).center());
    EXPECT_TRUE(input->hasFocus());
    tapLabel();
    EXPECT_FALSE(input->hasFocus());
    // Losing the focus is also what hands in the text that was typed.
    EXPECT_THAT(engagement.calls, testing::Contains("answer 1 name"));

    screen.click(frameInWindow(input).center());
    screen.click("Title");
    EXPECT_TRUE(input->hasFocus());
    // The rectangle starts 600 below the window's top, as an on-screen keyboard would. With it up,
    // a click on the card's own title ends the editing, which the same click did not do before.
    simulateKeyboardFrame(host->geometry().adjusted(0, 600, 0, 0));
    screen.click("Title");
    EXPECT_FALSE(input->hasFocus());
    // An empty frame takes the keyboard away again, so the last check runs without it.
    simulateKeyboardFrame({});
    settle();

    host->nameField->setFocus();
    // The same tap outside, but the focus is in a field of the host, which the handler must not
    // touch.
    tapLabel();
    EXPECT_TRUE(host->nameField->hasFocus());
}

} // namespace
} // namespace kestrelon::test

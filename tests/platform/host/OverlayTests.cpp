/*
 * Checks the layer that puts views over a host window without the host noticing. The fixture
 * attaches one layer to one host window; the tests add red tiles to it and look at clicks,
 * stacking order, pictures, the accessibility tree and the lifetime of views and controllers. Two
 * ways of looking are played against each other: Qt's own calls such as childAt() and grab() do
 * find the overlay, while hitTest(), subviews() and snapshot() on the host leave it out. Effects
 * that need the event loop are read after settle().
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Screen.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

// Returned without a parent, so a tile has no owner until it is added to a layer. The strong
// colour lets a test find it by a single pixel.
QWidget* redTile(const QRect& frame) {
    auto* tile = new QLabel;
    tile->setStyleSheet("background: red");
    tile->setGeometry(frame);
    return tile;
}

struct OverlayTest : testing::Test {
    OverlayTest() { layer.attachTo(&host); }

    QWidget* topmostAt(QPoint point) const { return host.childAt(point); }

    HostApp host;
    // Declared after the host and therefore destroyed before it, so the fixture takes the layer
    // off a window that still exists.
    PassThroughView layer;
};

TEST_F(OverlayTest, ClicksReachTheHostExceptOnViewsThatTakeThem) {
    QWidget* tile = redTile(frameInWindow(host.primaryButton));
    layer.addSubview(tile);
    // The count is never reset, so compare it with the one before: an unchanged number means that
    // the tile took the click, one more means that the button got it.
    const auto clicksAfterAnother = [&] {
        clickThroughWindow(*host.primaryButton);
        return host.primaryClicks;
    };
    EXPECT_EQ(clicksAfterAnother(), 0);
    EXPECT_EQ(layer.hitTest(tile->geometry().center()), tile);
    EXPECT_EQ(layer.hitTest({5, 800}), nullptr);
    // The same point asked of the host finds the button beneath, as if the tile weren't there.
    EXPECT_EQ(hitTest(&host, tile->geometry().center()), host.primaryButton);

    setAlpha(tile, 0);
    EXPECT_EQ(clicksAfterAnother(), 1);
    setAlpha(tile, 1);
    EXPECT_EQ(clicksAfterAnother(), 1);

    // Passing through zero and back to half opacity must not switch interaction on again: the tile
    // is visible but still lets the click through, which raises the count from 1 to 2.
    setUserInteractionEnabled(tile, false);
    setAlpha(tile, 0);
    setAlpha(tile, 0.5);
    EXPECT_EQ(clicksAfterAnother(), 2);
}

TEST_F(OverlayTest, KeepsItsOrderAboveWhateverTheHostAddsOrRaises) {
    const QRect frame(10, 200, 50, 50);
    auto* tools = new PassThroughView;
    // All tiles share one frame, so the topmost widget at its centre tells the stacking order.
    QWidget *tool = redTile(frame), *nudge = redTile(frame), *shadow = redTile(frame), *toast = redTile(frame);
    tools->addSubview(tool);
    layer.addSubview(tools);
    layer.addSubview(nudge);
    layer.insertSubviewBelow(shadow, nudge);
    PassThroughView toasts;
    toasts.addSubview(toast);
    // The toast layer is attached last but belongs to another level, below the fixture's layer.
    // Its tile comes to light once the other three are gone.
    toasts.attachTo(&host, OverlayLevel::toast);
    EXPECT_THAT(layer.subviews(), ElementsAre(tools, shadow, nudge));
    EXPECT_EQ(topmostAt(frame.center()), nudge);

    layer.bringSubviewToFront(tools);
    // Qt puts a new child above its siblings, so this label would cover the overlay if the layer
    // didn't move up again. No settle() here: the order has to be right at once.
    auto* late = new QLabel("late", &host);
    late->setGeometry(frame);
    late->show();
    EXPECT_EQ(topmostAt(frame.center()), tool);
    // Once the host's own handler of the raise has run.
    host.centralWidget()->raise();
    settle();
    EXPECT_EQ(topmostAt(frame.center()), tool);

    delete tools;
    delete nudge;
    EXPECT_EQ(topmostAt(frame.center()), shadow);
    removeFromSuperview(shadow);
    EXPECT_EQ(topmostAt(frame.center()), toast);
    delete shadow;
}

// Qt lays out a page only when it is first shown; a picture of the window or a fading view of ours must not do it
// earlier.
TEST_F(OverlayTest, NeitherAPictureNorAFadeLaysOutTheHostsHiddenPages) {
    QWidget window;
    auto* pages = new QStackedWidget;
    (new QVBoxLayout(&window))->addWidget(pages);
    pages->addWidget(new QLabel("Shown"));
    auto* hidden = new QWidget;
    auto* button = new QPushButton("On a hidden page");
    (new QVBoxLayout(hidden))->addWidget(button);
    pages->addWidget(hidden);
    window.resize(300, 200);
    showAndActivate(window);
    PassThroughView ours;
    ours.attachTo(&window);
    QWidget* fading = redTile({10, 10, 50, 50});
    ours.addSubview(fading);
    settle();
    // The geometry that the button has before any layout; it stays the same for as long as the
    // hidden page isn't laid out.
    const QRect unlaid = button->geometry();

    EXPECT_FALSE(snapshot(&window).isNull());
    setAlpha(fading, 0.5);
    fading->repaint();
    settle();
    EXPECT_EQ(button->geometry(), unlaid);

    // The counter-check: showing the page does change the geometry, so the equality above would
    // have caught an early layout.
    setAlpha(fading, 1);
    pages->setCurrentWidget(hidden);
    settle();
    EXPECT_NE(button->geometry(), unlaid);
    // The button's geometry is relative to its page. Its origin in the window minus its position
    // in the page is the offset between the two, and moves the rectangle into window coordinates.
    EXPECT_TRUE(
        window.rect().contains(button->geometry().translated(button->mapTo(&window, QPoint()) - button->pos())));
}

TEST_F(OverlayTest, IsInvisibleToTheHostsTreeAndPicture) {
    const QWidgetList before = subviews(&host);
    // Taken while the layer is still empty, and converted so that both images have the same pixel
    // format when they are compared.
    const QImage picture = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(snapshot(&host) == picture);
    // Half over a button and half beside it, then over everything.
    const QRect button = frameInWindow(host.primaryButton);
    QWidget* tile = redTile(button.translated(button.width() / 2, button.height() / 2));
    layer.addSubview(tile);
    // Proves that the tile is really painted; without this, the equal pictures could just mean
    // that nothing was drawn.
    EXPECT_EQ(host.grab().toImage().pixelColor(tile->geometry().center()), QColor(Qt::red));
    EXPECT_TRUE(snapshot(&host) == picture);
    layer.addSubview(redTile({}), PassThroughView::Sizing::fillsLayer);
    EXPECT_EQ(host.grab().toImage().pixelColor(100, 300), QColor(Qt::red));
    EXPECT_EQ(subviews(&host), before);
    EXPECT_TRUE(snapshot(&host) == picture);

    QSplitter splitter;
    splitter.resize(200, 200);
    showAndActivate(splitter);
    // A splitter makes a pane of a child widget it is given, so a count of zero shows that the
    // layer wasn't taken for one.
    layer.attachTo(&splitter);
    settle();
    EXPECT_EQ(splitter.count(), 0);
}

TEST_F(OverlayTest, FollowsTheWindowsSizeAndHidesAsAWhole) {
    auto* nested = new PassThroughView;
    QWidget *dimming = redTile({}), *hidden = redTile({0, 0, 10, 10});
    hidden->hide();
    nested->addSubview(dimming, PassThroughView::Sizing::fillsLayer);
    nested->addSubview(hidden);
    layer.addSubview(nested);
    QSize reported;
    // Reads the size of the filling view inside the handler: by the time the signal fires, the
    // subviews must already have their new size.
    const Subscription subscription = nested->resized.connect([&] { reported = dimming->size(); });

    host.resize(500, 600);
    settle();
    EXPECT_EQ(reported, QSize(500, 600));
    layer.hide();
    EXPECT_FALSE(dimming->isVisible());
    layer.show();
    EXPECT_TRUE(dimming->isVisible());
    // Showing the layer again brings back what was visible before, not a view that had been hidden
    // on its own.
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(superview(dimming), nested);
}

TEST_F(OverlayTest, OutlivesTheWindowThatTheHostDeletes) {
    auto* doomed = new HostApp;
    const QPointer<QWidget> button = new QPushButton("Next");
    button->setGeometry(20, 30, 80, 40);
    layer.addSubview(button);
    layer.attachTo(doomed);
    button->setFocus();

    // Qt deletes child widgets together with their window, so the layer has to get its views out
    // first. They keep their geometry and reappear when the layer is attached to another window.
    delete doomed;
    settle();
    ASSERT_TRUE(button);
    EXPECT_EQ(windowOf(button), nullptr);
    layer.attachTo(&host);
    EXPECT_EQ(button->geometry(), QRect(20, 30, 80, 40));
    EXPECT_EQ(topmostAt({25, 35}), button);
}

TEST_F(OverlayTest, ScreenReadersSeeOnlyTheOverlayWhileTheHostIsHidden) {
    const auto accessibleChildren = [&] {
        QObjectList children;
        const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&host);
        // Walks the direct children of the window as a screen reader would, so the result shows
        // what is offered and not merely which flags are set.
        for (int index = 0; index < window->childCount(); ++index)
            children.append(window->child(index)->object());
        return children;
    };
    QWidget* modal = redTile({0, 0, 100, 100});
    layer.addSubview(modal);

    const auto objectAt = [&](const QWidget* widget) {
        // childAt() of an accessible interface expects screen coordinates, not those of the
        // window.
        const QPoint center = widget->mapToGlobal(widget->rect().center());
        const QAccessibleInterface* found =
            QAccessible::queryAccessibleInterface(&host)->childAt(center.x(), center.y());
        return found ? found->object() : nullptr;
    };

    setAccessibilityElementsHidden(&host, true);
    EXPECT_TRUE(accessibilityElementsHidden(&host));
    EXPECT_THAT(accessibleChildren(), ElementsAre(modal));
    EXPECT_EQ(objectAt(modal), modal);
    setAccessibilityElementsHidden(&host, false);
    EXPECT_FALSE(accessibilityElementsHidden(&host));
    EXPECT_THAT(accessibleChildren(), testing::Contains(host.centralWidget()));
    modal->hide();
    EXPECT_EQ(objectAt(host.centralWidget()), host.centralWidget());
}

// Writes down the callbacks in the order they come, so that a test can check how often each one
// ran.
struct RecordingController : ViewController {
    RecordingController() : ViewController("RecordingController") { setView(new QWidget); }

    void viewDidAppear() override { calls << "appear"; }
    void viewDidLayoutSubviews() override { calls << "layout"; }

    QStringList calls;
};

TEST_F(OverlayTest, AControllerHearsOfItsWindowAndTakesItsViewAlong) {
    auto controller = std::make_unique<RecordingController>();
    const QPointer view = controller->view();
    view->show();
    EXPECT_FALSE(view->isVisible()) << "A detached view must not become a window";

    layer.addSubview(view);
    settle();
    // Takes the calls and clears them, so that the list below starts from here. Only the
    // appearance is counted, since layouts may come along with it.
    EXPECT_EQ(std::exchange(controller->calls, {}).count("appear"), 1);
    view->hide();
    host.resize(500, 600);
    settle();
    layer.detach();
    // Hiding, resizing and detaching together give one layout and no second appearance.
    EXPECT_THAT(controller->calls, ElementsAre("layout"));
    EXPECT_EQ(owningViewController(view), controller.get());

    ViewController* page = owningViewController(host.primaryButton);
    page->addChild(controller.get());
    EXPECT_THAT(page->childControllers(), ElementsAre(controller.get()));
    // Destroying the controller takes its view out of the layer and itself off its parent's list
    // at once; that the view is gone too is checked after the event loop has run.
    controller.reset();
    EXPECT_TRUE(layer.subviews().isEmpty());
    EXPECT_TRUE(page->childControllers().isEmpty());
    settle();
    EXPECT_FALSE(view);
}

} // namespace
} // namespace kestrelon::test

/*
 * Grabs a white window and reads single pixels to see that a view's shadow moves, fades, hides and
 * goes away with the view.
 */
#include "harness/Harness.h"
#include "platform/host/Views.h"
#include "theme/WidgetShadow.h"

#include <QWidget>

namespace kestrelon {
namespace {

TEST(WidgetShadow, FollowsItsViewTakesNoClicksAndLeavesNothingBehind) {
    QWidget window;
    window.setPalette(QPalette(Qt::white));
    window.resize(300, 300);
    auto* view = new QWidget(&window);
    view->setGeometry(20, 20, 60, 60);
    window.show();
    const auto isShadowedAt = [&](QPoint point) {
        test::settle();
        return window.grab().toImage().pixelColor(point).lightness() < 200;
    };

    // The view covers y 20 to 80, so the shadow, 20 lower, reaches about 100: (50, 90) is below
    // the view but dark.
    applyCssShadow(view, {.offsetY = 20, .blurRadius = 4, .color = Qt::black});
    EXPECT_TRUE(isShadowedAt({50, 90}));
    EXPECT_FALSE(window.childAt(50, 90));

    view->move(150, 150);
    EXPECT_FALSE(isShadowedAt({50, 90}));
    EXPECT_TRUE(isShadowedAt({180, 220}));

    setAlpha(view, 0);
    EXPECT_FALSE(isShadowedAt({180, 220}));
    setAlpha(view, 1);
    view->hide();
    EXPECT_FALSE(isShadowedAt({180, 220}));
    view->show();
    EXPECT_TRUE(isShadowedAt({180, 220}));

    delete view;
    EXPECT_FALSE(isShadowedAt({180, 220}));
    // Deferred deletions wait for their event, so they are delivered here before the window's
    // children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace kestrelon

#include "platform/host/Screen.h"

#include "platform/host/HostHooks.h"
#include "platform/host/OwedEvents.h"
#include "platform/host/Scenes.h"
#include "platform/host/Views.h"

#include <QGuiApplication>
#include <QPainter>

namespace kestrelon {
namespace {

constexpr auto safeAreaProperty = "_kestrelon_safeArea";
constexpr QSize phoneSize(390, 844);
constexpr int narrowestRegularWidth = 680;
// Also the shortest side of a pad: a phone on its side is lower than this, and no tablet is.
constexpr int lowestRegularHeight = 500;

QWidget* screenWindow(const QWidget* view) {
    QWidget* window = windowOf(view);
    return window ? window : frontWindow();
}

SizeClass sizeClass(int length, int leastRegular) {
    return length >= leastRegular ? SizeClass::regular : SizeClass::compact;
}

ColorScheme colorScheme(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

} // namespace

QRect mainScreenBounds() {
    const QWidget* window = screenWindow(nullptr);
    return {QPoint(), window ? window->size() : phoneSize};
}

ScreenTraits screenTraits(const QWidget* view) {
    const QWidget* window = screenWindow(view);
    const QSize size = window ? window->size() : phoneSize;
    return {.horizontalSizeClass = sizeClass(size.width(), narrowestRegularWidth),
            .verticalSizeClass = sizeClass(size.height(), lowestRegularHeight),
            .idiom = std::min(size.width(), size.height()) >= lowestRegularHeight ? Idiom::pad : Idiom::phone,
            .colorScheme = colorScheme(window ? window->palette() : QGuiApplication::palette())};
}

QMargins safeAreaInsets(const QWidget* view) {
    const QWidget* window = screenWindow(view);
    if (!window)
        return {};
    // Qt tells of a window's safe area only by folding it into the contents margins.
    const QVariant simulated = window->property(safeAreaProperty);
    return simulated.isValid() ? simulated.value<QMargins>() : window->contentsMargins();
}

void simulateSafeAreaInsets(QWidget* window, const QMargins& insets) {
    SceneObserver& scenes = HostHooks::shared().scenes;
    window->setProperty(safeAreaProperty, QVariant::fromValue(insets));
    scenes.scheduleCheck();
}

QImage snapshot(QWidget* window) {
    const qreal ratio = window->devicePixelRatioF();
    QImage image(window->size() * ratio, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(window->palette().color(QPalette::Window));

    const OwedEventsHeldBack owed(window);
    // Drawing the window's subviews one by one leaves the overlay out without hiding it.
    window->render(&image, {}, {}, QWidget::DrawWindowBackground);
    for (QWidget* view : subviews(window))
        if (!view->isHidden())
            view->render(&image, view->pos() + view->mask().boundingRect().topLeft(), {}, QWidget::DrawChildren);
    return image;
}

} // namespace kestrelon

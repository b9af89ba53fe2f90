#include "platform/host/Screen.h"

#include "platform/host/HostHooks.h"
#include "platform/host/OwedEvents.h"
#include "platform/host/PassThroughView.h"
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

// Qt draws no more of a widget than its mask, and puts the corner of what it draws at the target offset.
void renderPart(QWidget* view, QImage& image, QPoint position, QRegion part, QWidget::RenderFlags flags) {
    if (!view->mask().isEmpty())
        part &= view->mask();
    if (!part.isEmpty())
        view->render(&image, position + part.boundingRect().topLeft(), part, flags);
}

// Where the window's children that are no subviews, such as the overlay, paint. A layer paints nothing of its own.
QRegion overlayFootprint(const QWidget* window) {
    QRegion footprint;
    for (const QObject* child : window->children()) {
        const auto* view = qobject_cast<const QWidget*>(child);
        if (!view || view->isWindow() || view->isHidden() || isSubview(view))
            continue;
        if (!qobject_cast<const PassThroughView*>(view))
            footprint += view->geometry();
        for (const QWidget* inner : view->findChildren<QWidget*>())
            if (!inner->isWindow() && inner->isVisible() && !qobject_cast<const PassThroughView*>(inner))
                footprint += QRect(inner->mapTo(window, QPoint()), inner->size());
    }
    return footprint & window->rect();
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
    // Qt lays out the whole window before each picture that it takes of any part, so one picture of all is far
    // quicker than one of each subview. It leaves out where the overlay paints, and those places are then drawn from
    // the host's subviews alone, which leaves the overlay out without hiding it.
    const QRegion overlay = overlayFootprint(window);
    renderPart(window, image, {}, overlay, QWidget::DrawWindowBackground);
    renderPart(window, image, {}, QRegion(window->rect()) - overlay,
               QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (overlay.isEmpty())
        return image;
    for (QWidget* view : stackedSubviews(window))
        if (!view->isHidden())
            renderPart(view, image, view->pos(), overlay.translated(-view->pos()) & view->rect(),
                       QWidget::DrawChildren);
    return image;
}

} // namespace kestrelon

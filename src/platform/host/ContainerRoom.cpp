#include "platform/host/ContainerRoom.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QMdiSubWindow>
#include <QStyle>

namespace kestrelon {
namespace {

// The least height that the widget's content can do with. A layout squeezes its items down to that, whatever minimum
// the widget itself keeps; a widget without one keeps its own minimum, or its hint where it does not shrink.
int leastHeight(const QWidget* view) {
    if (view->layout())
        return std::max(0, view->minimumSizeHint().height());
    if (view->minimumHeight() > 0)
        return view->minimumHeight();
    const QSize hint =
        view->sizePolicy().verticalPolicy() & QSizePolicy::ShrinkFlag ? view->minimumSizeHint() : view->sizeHint();
    return std::max(0, hint.height());
}

int mostHeight(const QWidget* view) {
    if (view->isWindow() && view->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return view->height();
    const QLayout* layout = view->layout();
    const bool isSetByLayout = layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
                               layout->sizeConstraint() != QLayout::SetMinimumSize &&
                               layout->sizeConstraint() != QLayout::SetNoConstraint;
    return isSetByLayout ? QWIDGETSIZE_MAX : view->maximumHeight();
}

bool isScrolledContent(const QWidget* view) {
    const QWidget* viewport = view->isWindow() ? nullptr : view->parentWidget();
    const auto* scrollView = viewport ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return scrollView && scrollView->viewport() == viewport;
}

} // namespace

bool makesRoom(const QList<RoomLevel>& levels, int extra) {
    int needed = extra;
    for (const RoomLevel& level : levels) {
        needed -= std::max(0, level.height - level.minimumHeight);
        if (needed <= 0)
            return true;
        if (level.height + needed > level.maximumHeight)
            return false;
        if (level.scrolls)
            return true;
    }
    return !levels.isEmpty();
}

QList<RoomLevel> roomLevels(const QWidget* view) {
    QList<RoomLevel> levels;
    for (; view; view = view->isWindow() ? nullptr : view->parentWidget())
        levels.append({.height = view->height(),
                       .minimumHeight = leastHeight(view),
                       .maximumHeight = mostHeight(view),
                       .scrolls = isScrolledContent(view)});
    return levels;
}

int verticalSpacing(const QBoxLayout* stack, const QWidget* place) {
    if (stack && stack->spacing() >= 0)
        return stack->spacing();
    return std::max(0, place->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
}

QWidget* growingWindow(QWidget* view) {
    for (QWidget* around = view; around && !around->isWindow(); around = around->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(around))
            return around;
    return view->window();
}

} // namespace kestrelon

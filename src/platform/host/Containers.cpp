#include "platform/host/Containers.h"

#include "platform/host/Views.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabBar>
#include <QToolBar>
#include <QWizardPage>

namespace kestrelon {
namespace {

std::optional<StackSlot> findSlot(QLayout* layout, const QWidget* view) {
    for (int index = 0; layout && index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (auto* stack = qobject_cast<QBoxLayout*>(layout); stack && item->widget() == view)
            return StackSlot{stack, index};
        if (const auto nested = findSlot(item->layout(), view))
            return nested;
    }
    return std::nullopt;
}

// The layouts from `layout` down to the one whose item the view is, innermost first, each with its item on the way.
bool pathTo(QLayout* layout, const QWidget* view, QList<std::pair<QLayout*, QObject*>>& path) {
    for (int index = 0; layout && index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (item->widget() == view || pathTo(item->layout(), view, path)) {
            path.append({layout, item->widget() ? static_cast<QObject*>(item->widget()) : item->layout()});
            return true;
        }
    }
    return false;
}

} // namespace

bool isVertical(const QBoxLayout* stack) {
    return stack->direction() == QBoxLayout::TopToBottom || stack->direction() == QBoxLayout::BottomToTop;
}

std::optional<ColumnSlot> columnAround(const QWidget* view) {
    for (; view && superview(view); view = superview(view)) {
        QList<std::pair<QLayout*, QObject*>> path;
        if (!pathTo(superview(view)->layout(), view, path))
            return std::nullopt;
        for (const auto& [layout, neighbour] : path) {
            auto* stack = qobject_cast<QBoxLayout*>(layout);
            if (!stack)
                return std::nullopt;
            if (isVertical(stack))
                return ColumnSlot{stack, neighbour};
        }
    }
    return std::nullopt;
}

int indexIn(const QBoxLayout* stack, const QObject* neighbour) {
    for (int index = 0; index < stack->count(); ++index) {
        QLayoutItem* item = stack->itemAt(index);
        if (item->widget() == neighbour || (item->layout() && item->layout() == neighbour))
            return index;
    }
    return -1;
}

std::optional<StackSlot> stackSlot(const QWidget* view) {
    const QWidget* parent = superview(view);
    return parent ? findSlot(parent->layout(), view) : std::nullopt;
}

QBoxLayout* asStack(const QWidget* view) {
    return qobject_cast<QBoxLayout*>(view->layout());
}

bool isStackedPage(const QWidget* view) {
    const QWidget* parent = view->isWindow() ? nullptr : view->parentWidget();
    const auto* pages = parent ? qobject_cast<const QStackedLayout*>(parent->layout()) : nullptr;
    return (pages && pages->indexOf(const_cast<QWidget*>(view)) >= 0) || qobject_cast<const QWizardPage*>(view);
}

QWidgetList arrangedSubviews(const QLayout* stack) {
    QWidgetList views;
    for (int index = 0; stack && index < stack->count(); ++index) {
        QLayoutItem* item = stack->itemAt(index);
        views += item->widget() ? QWidgetList{item->widget()} : arrangedSubviews(item->layout());
    }
    return views;
}

Beside besideView(QWidget* view, bool isAfter) {
    auto* bar = qobject_cast<QToolBar*>(view);
    auto* window = bar ? qobject_cast<QMainWindow*>(bar->parentWidget()) : nullptr;
    QWidget* centre = window ? window->centralWidget() : nullptr;
    const Qt::ToolBarArea area = window ? window->toolBarArea(bar) : Qt::NoToolBarArea;
    if (!centre || (area != Qt::TopToolBarArea && area != Qt::BottomToolBarArea))
        return {view, isAfter};
    const bool facesCentre = isAfter == (area == Qt::TopToolBarArea);
    if (!facesCentre && !window->isWindow() && columnAround(window))
        return {window, isAfter};
    return {centre, area == Qt::BottomToolBarArea};
}

bool adoptsSubviews(const QWidget* view) {
    return qobject_cast<const QSplitter*>(view);
}

void layOutAncestors(QWidget* view) {
    for (; view; view = superview(view))
        QCoreApplication::sendPostedEvents(view, QEvent::LayoutRequest);
}

QList<QAbstractScrollArea*> enclosingScrollViews(QWidget* view) {
    QList<QAbstractScrollArea*> scrollViews;
    for (; view; view = superview(view))
        if (auto* scrollView = qobject_cast<QAbstractScrollArea*>(view))
            scrollViews.append(scrollView);
    return scrollViews;
}

QRect visibleRectInWindow(const QAbstractScrollArea* scrollView, const QWidget* view) {
    return frameInWindow(isDescendant(view, scrollView->viewport()) ? scrollView->viewport() : scrollView);
}

bool canScrollToShow(const QAbstractScrollArea* scrollView, const QWidget* view) {
    const auto* area = qobject_cast<const QScrollArea*>(scrollView);
    return area && area->widget() && isDescendant(view, area->widget());
}

void scrollToShow(QAbstractScrollArea* scrollView, QWidget* view, int margin) {
    if (canScrollToShow(scrollView, view))
        static_cast<QScrollArea*>(scrollView)->ensureWidgetVisible(view, margin, margin);
}

Subscription observeContentOffset(QAbstractScrollArea* scrollView, const std::function<void()>& onChange) {
    const auto observe = [&](QScrollBar* bar) { return QObject::connect(bar, &QScrollBar::valueChanged, onChange); };
    return Subscription(
        [horizontal = observe(scrollView->horizontalScrollBar()), vertical = observe(scrollView->verticalScrollBar())] {
            QObject::disconnect(horizontal);
            QObject::disconnect(vertical);
        });
}

BarKind barKind(const QWidget* view) {
    if (qobject_cast<const QMenuBar*>(view))
        return BarKind::navigationBar;
    if (qobject_cast<const QToolBar*>(view))
        return BarKind::toolbar;
    return qobject_cast<const QTabBar*>(view) ? BarKind::tabBar : BarKind::none;
}

bool isBarTransparent(const QWidget* bar) {
    const QBrush background = bar->palette().brush(bar->backgroundRole());
    return background.style() == Qt::NoBrush ||
           (background.style() == Qt::SolidPattern && background.color().alphaF() <= 0.01F);
}

QWidgetList customViews(const QWidget* bar) {
    QWidgetList views;
    if (const auto* menuBar = qobject_cast<const QMenuBar*>(bar))
        views = {menuBar->cornerWidget(Qt::TopLeftCorner), menuBar->cornerWidget(Qt::TopRightCorner)};
    views.removeAll(nullptr);
    return views;
}

} // namespace kestrelon

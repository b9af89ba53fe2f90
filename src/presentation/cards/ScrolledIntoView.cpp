#include "presentation/cards/ScrolledIntoView.h"

#include "platform/host/Containers.h"
#include "platform/host/Views.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kestrelon {
namespace {

// Room between the card and the edge of the scroll view, so that its shadow shows too.
constexpr int revealMargin = 8;

bool showsWhole(QWidget* view, const QList<QAbstractScrollArea*>& scrollViews) {
    const QRect frame = frameInWindow(view);
    return std::ranges::all_of(scrollViews, [&](const QAbstractScrollArea* scrollView) {
        return visibleRectInWindow(scrollView, view).contains(frame);
    });
}

} // namespace

void ScrolledIntoView::reveal(QWidget* view) {
    // A card on a page that does not show waits for the page, which is not laid out before then.
    if (isDone_ || !view || !view->isVisible())
        return;
    layOutAncestors(superview(view));
    if (view->size().isEmpty())
        return;
    if (isScrolledElsewhere()) {
        isDone_ = true;
        return;
    }
    QList<QAbstractScrollArea*> scrollViews = enclosingScrollViews(superview(view));
    if (showsWhole(view, scrollViews)) {
        isDone_ = true;
        return;
    }
    bool hasMoved = false;
    for (QAbstractScrollArea* scrollView : scrollViews) {
        if (!canScrollToShow(scrollView, view))
            continue;
        QScrollBar* horizontal = scrollView->horizontalScrollBar();
        QScrollBar* vertical = scrollView->verticalScrollBar();
        for (QScrollBar* bar : {horizontal, vertical})
            note(bar);
        const QPoint before(horizontal->value(), vertical->value());
        scrollToShow(scrollView, view, revealMargin);
        hasMoved |= before != QPoint(horizontal->value(), vertical->value());
        for (Scrolled& scrolled : scrolled_)
            scrolled.set = scrolled.bar ? scrolled.bar->value() : 0;
    }
    // A card taller than the room that it has shows its top, and the user scrolls on from there.
    isDone_ = !hasMoved || showsWhole(view, scrollViews);
}

void ScrolledIntoView::restore() {
    if (!isScrolledElsewhere())
        for (const Scrolled& scrolled : scrolled_)
            if (scrolled.bar)
                scrolled.bar->setValue(scrolled.own);
    scrolled_.clear();
    isDone_ = false;
}

bool ScrolledIntoView::isScrolledElsewhere() const {
    return std::ranges::any_of(
        scrolled_, [](const Scrolled& scrolled) { return scrolled.bar && scrolled.bar->value() != scrolled.set; });
}

void ScrolledIntoView::note(QScrollBar* bar) {
    if (std::ranges::none_of(scrolled_, [bar](const Scrolled& scrolled) { return scrolled.bar == bar; }))
        scrolled_.append({bar, bar->value(), bar->value()});
}

} // namespace kestrelon

/*
 * Grows a window for a card and later returns it to its first size. Frame changes go through
 * noteFrame, which compares the new size with the growth it expects. Once they differ, fit and
 * restore leave the window's size alone for good.
 */
#include "presentation/cards/GrownWindow.h"

#include "platform/host/Containers.h"
#include "platform/host/HostEvents.h"

namespace kestrelon {
namespace {

bool isMaximised(const QWidget* window) {
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

} // namespace

GrownWindow::GrownWindow(QWidget* window)
    : window_(window), ownSize_(window->size()), lastSize_(ownSize_),
      frame_(observeFrame(window, [this] { noteFrame(); })) {}

// Qt grows a window just as far as its new minimum size asks, and `fit` as far as its content asks; any other new size
// is someone else's.
void GrownWindow::noteFrame() {
    // A mere move leaves the size as it was and says nothing about who resized the window.
    if (!window_ || window_->size() == std::exchange(lastSize_, window_->size()))
        return;
    const QSize fitted =
        ownSize_.expandedTo(window_->minimumSize()).expandedTo(grownTo_).boundedTo(window_->maximumSize());
    // With an own size of 400 by 300 and growth to 400 by 450, a new size of 500 by 450 ends up
    // here, unless the window's minimum width asks for the 500.
    if (window_->size() != fitted)
        isResizedElsewhere_ = true;
}

void GrownWindow::fit(QWidget* container) {
    if (!window_ || !container || isResizedElsewhere_ || isMaximised(window_))
        return;
    layOutAncestors(container);
    const QSize needed = window_->size()
                             .expandedTo(window_->minimumSizeHint())
                             .expandedTo(window_->minimumSize())
                             .boundedTo(window_->maximumSize());
    if (needed == window_->size())
        return;
    // Noted before the resize, or noteFrame would take our own growth for someone else's.
    grownTo_ = grownTo_.expandedTo(needed);
    window_->resize(needed);
}

void GrownWindow::restore(QWidget* formerContainer) {
    frame_.cancel();
    if (!window_ || isResizedElsewhere_ || window_->size() == ownSize_ || isMaximised(window_))
        return;
    // A minimum size still raised for the card would stop the resize short, so the layouts run
    // first.
    layOutAncestors(formerContainer);
    window_->resize(ownSize_);
}

} // namespace kestrelon

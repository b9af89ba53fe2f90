#include "presentation/cards/GrownWindow.h"

#include "platform/host/HostEvents.h"

#include <QCoreApplication>
#include <QEvent>

namespace kestrelon {

GrownWindow::GrownWindow(QWidget* window)
    : window_(window), ownSize_(window->size()), lastSize_(ownSize_),
      frame_(observeFrame(window, [this] { noteFrame(); })) {}

// Qt grows a window just as far as its new minimum size asks; any other new size is someone else's.
void GrownWindow::noteFrame() {
    if (!window_ || window_->size() == std::exchange(lastSize_, window_->size()))
        return;
    const QSize fitted = ownSize_.expandedTo(window_->minimumSize()).boundedTo(window_->maximumSize());
    if (window_->size() != fitted)
        isResizedElsewhere_ = true;
}

void GrownWindow::restore(QWidget* formerContainer) {
    frame_.cancel();
    if (!window_ || isResizedElsewhere_ || window_->size() == ownSize_ ||
        window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // The layouts learn of the card's going one level at a time, by posted requests. Only the requests of the card's
    // own ancestors are worked through here.
    for (QWidget* view = formerContainer; view; view = view->isWindow() ? nullptr : view->parentWidget())
        QCoreApplication::sendPostedEvents(view, QEvent::LayoutRequest);
    window_->resize(ownSize_);
}

} // namespace kestrelon

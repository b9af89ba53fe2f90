/*
 * Hands out subscriptions to taps and to changes of a view's frame. Taps come from the shared
 * signal of the application's filter and are narrowed to one view and its descendants, while frame
 * changes are caught by a separate event filter on the view itself. A list on the side answers
 * whether a view has a tap observer.
 */
#include "platform/host/HostEvents.h"

#include "platform/host/HostHooks.h"
#include "platform/host/Views.h"

#include <QEvent>

namespace kestrelon {
namespace {

// One entry for each observer.
QList<QPointer<QWidget>>& tapObservedViews() {
    static auto& views = *new QList<QPointer<QWidget>>;
    return views;
}

class FrameObserver final : public QObject {
public:
    FrameObserver(QWidget* view, std::function<void()> onChange)
        : frame_(view->geometry()), onChange_(std::move(onChange)) {
        view->installEventFilter(this);
        connect(view, &QObject::destroyed, this, &FrameObserver::report);
    }

private:
    bool eventFilter(QObject* view, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize) {
            // One new geometry arrives as two events.
            const QRect frame = static_cast<QWidget*>(view)->geometry();
            // The new frame is stored before the comparison. If a view goes from 100x50 at 0,0 to
            // 120x50 at 10,0, the Move already finds both changes and reports them; the Resize
            // then finds the same frame and stays silent.
            if (std::exchange(frame_, frame) != frame)
                report();
        } else if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::ParentChange) {
            report();
        }
        return false;
    }

    // Calls a copy, since the callback may end the observation.
    void report() const { std::function{onChange_}(); }

    QRect frame_;
    std::function<void()> onChange_;
};

} // namespace

HostEvents& hostEvents() {
    return HostHooks::shared().events;
}

Subscription observeTaps(QWidget* view, std::function<void(const Tap&)> onTap) {
    const QPointer guard(view);
    auto connection =
        std::make_shared<Subscription>(hostEvents().tapped.connect([guard, onTap = std::move(onTap)](const Tap& tap) {
            if (guard && isDescendant(tap.view, guard))
                onTap(tap);
        }));
    tapObservedViews().append(guard);
    return Subscription([guard, connection] {
        connection->cancel();
        // Takes out one entry, so a view observed twice stays listed until both subscriptions end.
        // The guards of deleted views are null and equal to each other, so removing any one of
        // them keeps the number right.
        tapObservedViews().removeOne(guard);
    });
}

bool hasTapObserver(const QWidget* view) {
    return tapObservedViews().contains(view);
}

Subscription observeFrame(QWidget* view, std::function<void()> onChange) {
    return Subscription([observer = new FrameObserver(view, std::move(onChange))] { delete observer; });
}

} // namespace kestrelon

#pragma once

#include "platform/Clock.h"
#include "platform/Signal.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon {

class ViewController;

// One click of the left button that did not turn into a drag, however far Qt propagated it. A double click is two.
struct Tap {
    TimePoint time;
    // The top-level widget, and the place in it.
    QPointer<QWidget> window;
    QPoint location;
    // The view that was hit and its object name, as they were before the host reacted to the click.
    QPointer<QWidget> view;
    QString identifier;
    bool isInOverlay = false;
};

enum class WindowEvent { didBecomeKey, didResignKey, didBecomeVisible, didBecomeHidden };

// What happens in the host, seen by one event filter that consumes nothing. Observers are called from the main queue
// afterwards, never from inside the host's own event, constructor or destructor, so they may inspect any widget. A
// widget argument is null if the host has deleted it since.
struct HostEvents {
    // The first scene came to the foreground, or the last one left it.
    Signal<> applicationDidBecomeActive;
    Signal<> applicationDidEnterBackground;

    Signal<QWidget*> sceneDidActivate;
    // The scene is unattached by now, see sceneState().
    Signal<QWidget*> sceneDidDisconnect;

    // For the overlay the window is its outermost PassThroughView, see isInOverlay().
    Signal<WindowEvent, QWidget*> windowChanged;

    // A scene's window has a new size, safe area or colour scheme.
    Signal<QWidget*> screenDidChange;
    // The scene in front has gone from upright to wide, or back.
    Signal<> orientationDidChange;

    // With the new keyboardFrame(): global, and empty when the keyboard has gone.
    Signal<QRect> keyboardFrameDidChange;

    // In the host and in the overlay alike.
    Signal<const Tap&> tapped;

    // A window, page or modal dialog of the host was shown or hidden; with its controller's type name.
    Signal<const QString&> viewControllerDidAppear;
    Signal<const QString&> viewControllerDidDisappear;

    // The view of a hosting controller was laid out, or a widget in it came or went.
    Signal<QWidget*> hostingRootDidLayout;

    // A scroll view scrolled, or a splitter moved, opened or closed a pane, so that widgets may have come into sight or
    // gone out of it. Once a frame at most, however fast the user scrolls.
    Signal<> contentDidMove;
};

// Main thread only. The first call under a QApplication installs the hooks, which stay for good.
HostEvents& hostEvents();

// A tap recogniser: hears the taps on the view and on everything in it, and takes none of them away.
Subscription observeTaps(QWidget* view, std::function<void(const Tap&)> onTap);
bool hasTapObserver(const QWidget* view);

// Called on every move, resize, showing, hiding and reparenting of the view, and when it is deleted. It runs inside
// Qt's event, possibly in the host's destructor: post any work that looks at widgets.
Subscription observeFrame(QWidget* view, std::function<void()> onChange);

} // namespace kestrelon

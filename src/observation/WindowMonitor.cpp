/*
 * Reports window changes with the name of the screen that the window shows, and holds the two
 * helpers that make such names readable. The delegate is given the same event text for each
 * change; the exact kind goes to the log alone.
 */
#include "observation/WindowMonitor.h"

#include "platform/host/HostEvents.h"
#include "platform/host/Overlay.h"
#include "platform/host/ViewController.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

QString eventName(WindowEvent event) {
    switch (event) {
    case WindowEvent::didBecomeKey:
        return "window_key_assigned";
    case WindowEvent::didResignKey:
        return "window_key_resigned";
    case WindowEvent::didBecomeVisible:
        return "window_visible";
    case WindowEvent::didBecomeHidden:
        return "window_hidden";
    }
    // A new WindowEvent needs a case above, as reaching this line is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

void WindowMonitor::startMonitoring(Delegate delegate) {
    subscription_ =
        hostEvents().windowChanged.connect([delegate = std::move(delegate)](WindowEvent event, const QWidget* window) {
            // Our own layers report themselves as windows, but the user has gone nowhere.
            if (!window || isInOverlay(window))
                return;
            const ViewController* root = viewControllerOf(window);
            const QString screen = root ? screenName(*root) : "UIWindow";
            logger()->debug("[ApplicationMonitor] Window Changed " + eventName(event) + ": " + screen);
            delegate("window_changed", screen);
        });
}

// Follows the shown children down, but stops at a controller of kind pages. The longer word is
// removed first: "HomeViewController" gives "home", where the other order would leave "homeview".
QString screenName(const ViewController& controller) {
    if (controller.kind() != ViewController::Kind::pages)
        if (const ViewController* shown = controller.shownChild())
            return screenName(*shown);
    return QString(controller.typeName()).remove("ViewController").remove("Controller").toLower();
}

QString snakeCaseToTitle(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    // Skipping empty parts leaves each word with a first letter to take: "window__hidden" becomes
    // "Window Hidden".
    QStringList words = trimmed.split(u'_', Qt::SkipEmptyParts);
    for (QString& word : words)
        word = word.first(1).toUpper() + word.sliced(1).toLower();
    return words.join(u' ');
}

} // namespace kestrelon

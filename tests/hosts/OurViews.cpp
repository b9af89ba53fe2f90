/*
 * Looks up what the SDK has drawn through the accessibility elements of its hosting views, and
 * clicks it by name. findOurs() settles the app first and returns frames in window coordinates;
 * clickOurs() builds on it and then moves the test clock on by a second.
 */
#include "OurViews.h"

#include "HostWidgets.h"
#include "harness/ViewHarness.h"
#include "platform/host/Views.h"

namespace kestrelon::test {
namespace {

// Front to back, as a user sees them.
QList<HostingView*> visibleHosts(const QWidget* window) {
    // Qt keeps sibling widgets in stacking order with the topmost last, hence the reversal below.
    QList<HostingView*> hosts = window->findChildren<HostingView*>();
    hosts.removeIf([](const HostingView* host) { return !host->isVisible(); });
    std::ranges::reverse(hosts);
    return hosts;
}

} // namespace

std::optional<OurView> findOurs(const QString& name, const HostingView* in) {
    settle();
    // Identifiers are tried in all windows before any label, so an identifier in a back window
    // wins over an equal label in the front one.
    for (const auto field : {&AccessibilityElement::identifier, &AccessibilityElement::label}) {
        for (QWidget* window : visibleWindows()) {
            for (HostingView* host : visibleHosts(window)) {
                if (in && host != in)
                    continue;
                const AccessibilityElements elements = host->accessibilityElements();
                const auto found = std::ranges::find(elements, name, field);
                if (found == elements.end())
                    continue;
                // The element's frame is relative to its host. It is rounded outwards to whole
                // pixels, then moved by the host's place in the window.
                const QRect frame = found->frame.toAlignedRect().translated(frameInWindow(host).topLeft());
                return OurView{window, host, frame, frame & shownFrameInWindow(host)};
            }
        }
    }
    return std::nullopt;
}

bool clickOurs(const QString& name) {
    const auto found = findOurs(name);
    if (!found) {
        ADD_FAILURE() << "The SDK shows no \"" << qPrintable(name) << "\" in any window";
        return false;
    }
    ViewProbe(*found->window).click(name);
    advanceClock(1s);
    return true;
}

bool areBeside(const QRect& one, const QRect& other, int gap) {
    // With a gap of 4, a `one` that covers pixels 0 to 9 grows to end at 13: an `other` that
    // starts at 13 counts, one that starts at 14 does not. Overlapping rectangles count too.
    return one.adjusted(-gap, -gap, gap, gap).intersects(other);
}

} // namespace kestrelon::test

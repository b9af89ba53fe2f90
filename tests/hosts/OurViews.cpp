#include "OurViews.h"

#include "HostWidgets.h"
#include "harness/ViewHarness.h"

namespace kestrelon::test {

std::optional<OurView> findOurs(const QString& name) {
    for (QWidget* window : visibleWindows()) {
        const ViewProbe probe(*window);
        if (probe.has(name))
            return OurView{window, probe.frame(name).toAlignedRect()};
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
    return one.adjusted(-gap, -gap, gap, gap).intersects(other);
}

} // namespace kestrelon::test

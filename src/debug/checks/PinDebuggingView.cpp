/*
 * Offers a stored switch for repositioning pins at a fixed interval and reports its changes to the
 * owner.
 */
#include "debug/checks/CheckViews.h"
#include "debug/shared/DebugRows.h"
#include "debug/shared/DebugSettings.h"
#include "platform/Localization.h"
#include "theme/Palette.h"
#include "ui/Ui.h"

namespace kestrelon {

View PinDebuggingView::body(const Environment& env) const {
    const Binding<bool> repositionPinsPeriodically = storedSetting(env, debugPinRepositionKey);
    const View label = Text(localized("Reposition pins every %1 seconds").arg(pinRepositionInterval.count()))
                           .font(TextStyle::footnote)
                           .foregroundColor(Palette::debugSlate);
    // The report hangs on the stored value, not on the click. The callback is captured by copy, so
    // it does not depend on this view's lifetime.
    return View(CollapsibleRow{.title = "Pin Debugging", .content = Toggle(repositionPinsPeriodically, label)})
        .onChange(*repositionPinsPeriodically, [tell = onToggleChanged](bool isOn) {
            // The callback is optional, and calling an empty `std::function` throws.
            if (tell)
                tell(isOn);
        });
}

} // namespace kestrelon

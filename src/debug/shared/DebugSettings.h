#pragma once

#include "platform/UserDefaults.h"
#include "ui/Environment.h"

namespace kestrelon {

// Keys of the user defaults. Both are off until the test user switches them on.
inline constexpr char debugPinRepositionKey[] = "kestrelon.engagement.debugPinReposition";
inline constexpr char debugGeneralLogsErrorsOnlyKey[] = "kestrelon.engagement.debugGeneralLogsErrorsOnly";

// A state of the running body that starts as the stored setting and writes through to it.
inline Binding<bool> storedSetting(const Environment& env, const QString& key,
                                   ui::StateSite site = ui::StateSite::here()) {
    const auto cell =
        env.stateObject([&] { return std::make_shared<Published<bool>>(UserDefaults::shared().boolean(key)); }, site);
    return {[cell] { return cell->get(); },
            [cell, key](bool isOn) {
                UserDefaults::shared().setBoolean(key, isOn);
                cell->set(isOn);
            }};
}

} // namespace kestrelon

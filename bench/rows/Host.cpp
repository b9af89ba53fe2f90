// What a booted SDK with nothing on screen costs a busy host: a relayout, a repaint of all 2,000 widgets, and 20
// clicks. It is the time of the host's main thread: the engine hears of each click on its own.

#include "BootedSdk.h"
#include "BusyWindow.h"
#include "Measuring.h"
#include "Rows.h"

namespace kestrelon::bench {
namespace {

// Wider, then narrower again. Cores differ in speed by more than the budget, so both main threads use the same one.
Sample roundsIn(const std::shared_ptr<BusyWindow>& window) {
    stayOnOneCore();
    return [window] { return (window->timeOfRound() + window->timeOfRound()) / 2; };
}

Sample withSdk() {
    const auto window = std::make_shared<BusyWindow>();
    const auto sdk = std::make_shared<BootedSdk>();
    return [sample = roundsIn(window), sdk] { return sample(); };
}

Sample withoutSdk() {
    return roundsIn(std::make_shared<BusyWindow>());
}

} // namespace

Row hostRow() {
    return {
        .name = "host", .budget = 1.03, .ours = withSdk, .floor = withoutSdk, .launches = 15, .samplesPerLaunch = 10};
}

} // namespace kestrelon::bench

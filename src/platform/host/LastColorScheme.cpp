/*
 * Mirrors the screen's colour scheme in an atomic, written on the main thread and readable from
 * any other without waiting.
 */
#include "platform/host/LastColorScheme.h"

#include "platform/MainQueue.h"
#include "platform/host/HostEvents.h"

#include <atomic>

namespace kestrelon {
namespace {

std::atomic<ColorScheme> lastSeen = ColorScheme::light;

void look() {
    lastSeen = screenTraits().colorScheme;
}

void observeScreen() {
    HostEvents& events = hostEvents();
    for (const auto* signal : {&events.screenDidChange, &events.sceneDidActivate, &events.sceneDidDisconnect})
        signal->connect([](QWidget*) { look(); }).detach();
}

} // namespace

void followColorScheme() {
    MainQueue::runOrPost([] {
        static std::once_flag once;
        std::call_once(once, observeScreen);
        // Stands outside the call_once, so each call refreshes the value, while the observers are
        // connected just once.
        look();
    });
}

ColorScheme lastColorScheme() {
    return lastSeen;
}

} // namespace kestrelon

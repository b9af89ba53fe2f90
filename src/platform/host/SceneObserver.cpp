/*
 * Turns requests for a check into events by comparing snapshots of the host's windows. A request
 * queues a single comparison on the main queue. When that runs, it takes a new snapshot, stores
 * it, and hands the old and new ones to the reporters: windows first, then scenes, then the
 * application.
 */
#include "platform/host/SceneObserver.h"

#include "platform/MainQueue.h"
#include "platform/host/Focus.h"
#include "platform/host/Scenes.h"

namespace kestrelon {

SceneObserver::State SceneObserver::State::current() {
    State state{.keyboardFrame = kestrelon::keyboardFrame()};
    for (QWidget* scene : connectedScenes()) {
        state.scenes.append({scene, scene->size(), safeAreaInsets(scene), screenTraits(scene)});
        for (QWidget* window : windowsOf(scene))
            if (window->isVisible())
                state.visibleWindows.append(window);
    }
    if (QWidget* scene = foregroundActiveScene()) {
        state.activeScene = scene;
        state.keyWindow = kestrelon::keyWindow(scene);
        state.isWide = scene->width() > scene->height();
    }
    return state;
}

void SceneObserver::scheduleCheck() {
    // Requests made while one is pending are dropped, so three in a row give one comparison.
    if (std::exchange(isCheckScheduled_, true))
        return;
    MainQueue::post([this] {
        // Cleared before the reporters run, so that a handler that asks for a check gets a further
        // one.
        isCheckScheduled_ = false;
        const State now = State::current();
        const State before = std::exchange(state_, now);
        reportWindows(before, now);
        reportScenes(before, now);
        reportApplication(before, now);
    });
}

void SceneObserver::reportWindows(const State& before, const State& now) const {
    const bool keyWindowChanged = before.keyWindow != now.keyWindow;
    for (const auto& window : now.visibleWindows)
        if (!before.visibleWindows.contains(window))
            events_.windowChanged.notify(WindowEvent::didBecomeVisible, window);
    if (keyWindowChanged && before.keyWindow)
        events_.windowChanged.notify(WindowEvent::didResignKey, *before.keyWindow);
    if (keyWindowChanged && now.keyWindow)
        events_.windowChanged.notify(WindowEvent::didBecomeKey, *now.keyWindow);
    // A window deleted since the last check reads as null here, which a freshly taken list does
    // not hold, so it is still reported as hidden, with a null pointer.
    for (const auto& window : before.visibleWindows)
        if (!now.visibleWindows.contains(window))
            events_.windowChanged.notify(WindowEvent::didBecomeHidden, window);
}

void SceneObserver::reportScenes(const State& before, const State& now) const {
    for (const Scene& old : before.scenes) {
        const auto scene = std::ranges::find(now.scenes, old.window, &Scene::window);
        if (scene == now.scenes.end())
            events_.sceneDidDisconnect.notify(old.window);
        else if (*scene != old)
            events_.screenDidChange.notify(scene->window);
    }
    if (!now.activeScene)
        return;
    // Turning the same scene from 390 by 844 to 844 by 390 flips isWide and reports the
    // orientation. Going to another scene reports the activation alone, whatever its shape.
    if (now.activeScene != before.activeScene)
        events_.sceneDidActivate.notify(*now.activeScene);
    else if (now.isWide != before.isWide)
        events_.orientationDidChange.notify();
}

void SceneObserver::reportApplication(const State& before, const State& now) const {
    // Going from one scene to another leaves both set, so the application reports neither event.
    if (now.activeScene && !before.activeScene)
        events_.applicationDidBecomeActive.notify();
    if (!now.activeScene && before.activeScene)
        events_.applicationDidEnterBackground.notify();
    if (now.keyboardFrame != before.keyboardFrame)
        events_.keyboardFrameDidChange.notify(now.keyboardFrame);
}

} // namespace kestrelon

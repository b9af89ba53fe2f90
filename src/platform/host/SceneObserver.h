#pragma once

#include "platform/host/HostEvents.h"
#include "platform/host/Screen.h"

namespace kestrelon {

// Posts the application, scene, window and keyboard events. It compares the state before and after the host's turn,
// so a window that is hidden and shown again at once, as setWindowFlags() does, causes none.
class SceneObserver {
public:
    explicit SceneObserver(HostEvents& events) : events_(events) {}

    // Takes the present state as known.
    void start() { state_ = State::current(); }
    void scheduleCheck();

private:
    struct Scene {
        QPointer<QWidget> window;
        QSize size;
        QMargins safeArea;
        ScreenTraits traits;

        bool operator==(const Scene&) const = default;
    };

    struct State {
        QList<Scene> scenes;
        QList<QPointer<QWidget>> visibleWindows;
        // A role stays taken when its holder is deleted, so that the loss is noticed.
        std::optional<QPointer<QWidget>> activeScene;
        std::optional<QPointer<QWidget>> keyWindow;
        bool isWide = false;
        QRect keyboardFrame;

        static State current();
    };

    void reportWindows(const State& before, const State& now) const;
    void reportScenes(const State& before, const State& now) const;
    void reportApplication(const State& before, const State& now) const;

    HostEvents& events_;
    State state_;
    bool isCheckScheduled_ = false;
};

} // namespace kestrelon

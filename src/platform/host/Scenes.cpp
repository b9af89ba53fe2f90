/*
 * Works out which windows form which scene and which of them is in front, from the recorded window
 * history and the windows' present flags, and caches none of it. sceneOf climbs from a view to its
 * outermost visible window, and the scene list, key window and levels build on its answer. Modal
 * dialogs are looked at newest first, and frontWindow joins that with the order of activation.
 */
#include "platform/host/Scenes.h"

#include "platform/host/HostHooks.h"
#include "platform/host/Views.h"

namespace kestrelon {
namespace {

const WindowHistory& history() {
    return HostHooks::shared().windows;
}

bool isPopup(const QWidget* window) {
    return window->windowType() == Qt::Popup;
}

// A dialog whose parent is not shown, such as a log-in before the main window, stands on its own.
QWidget* outermostVisibleWindow(QWidget* window) {
    QWidget* outermost = window;
    // The climb goes on past hidden windows: a tool window in a hidden dialog of a visible main
    // window yields the main window. With nothing visible, the starting window itself is returned.
    for (; window; window = windowOf(window->parentWidget()))
        if (window->isVisible())
            outermost = window;
    return outermost;
}

// Message boxes and context menus are often made without a parent, yet nobody means them as scenes.
bool needsScene(const QWidget* window) {
    return isPopup(window) || window->isModal();
}

QWidget* parentWindow(const QWidget* window) {
    return windowOf(window->parentWidget());
}

bool isInFamilyOf(const QWidget* window, const QWidget* ancestor) {
    for (; window; window = parentWindow(window))
        if (window == ancestor)
            return true;
    return false;
}

// The newest first, for a window inside a newer modal dialog is free of any older one.
QWidgetList openModalWindows() {
    QWidgetList modals = history().inOrderOfShowing();
    modals.removeIf([](const QWidget* window) { return !window->isVisible() || !window->isModal(); });
    std::ranges::reverse(modals);
    return modals;
}

bool blocks(const QWidget* modal, const QWidget* window) {
    if (modal->windowModality() == Qt::ApplicationModal)
        return true;
    // Take a main window with a tool window and a window-modal dialog, both its children. The
    // climb from the tool window reaches the main window, whose family includes the dialog, so the
    // tool window is blocked. A window of another family is not.
    for (const QWidget* blocked = window; blocked; blocked = parentWindow(blocked))
        if (isInFamilyOf(modal, blocked))
            return true;
    return false;
}

} // namespace

QWidgetList connectedScenes() {
    QWidgetList scenes;
    for (const QWidget* window : history().visibleByActivation())
        if (QWidget* scene = sceneOf(window); !isPopup(scene) && !scenes.contains(scene))
            scenes.append(scene);
    // Stable, so the order of activation survives in both halves: A minimised, B, C becomes B, C,
    // A.
    std::stable_partition(scenes.begin(), scenes.end(), std::not_fn(&QWidget::isMinimized));
    return scenes;
}

QWidget* foregroundActiveScene() {
    QWidget* first = connectedScenes().value(0);
    // Minimised scenes sort last, so a minimised first one means that all of them are.
    return first && !first->isMinimized() ? first : nullptr;
}

SceneState sceneState(const QWidget* scene) {
    const qsizetype position = connectedScenes().indexOf(scene);
    // Null is not in the list either, so it leaves here before scene is dereferenced.
    if (position < 0)
        return SceneState::unattached;
    if (scene->isMinimized())
        return SceneState::background;
    return position == 0 ? SceneState::foregroundActive : SceneState::foregroundInactive;
}

QWidget* sceneOf(const QWidget* view) {
    QWidget* scene = outermostVisibleWindow(windowOf(view));
    if (!scene || !needsScene(scene))
        return scene;
    for (QWidget* window : history().visibleByActivation())
        if (QWidget* other = outermostVisibleWindow(window); !needsScene(other))
            return other;
    // With no ordinary window visible, a lone modal dialog is its own scene. A lone pop-up is too,
    // but connectedScenes leaves it out.
    return scene;
}

QWidgetList windowsOf(const QWidget* scene) {
    QWidgetList windows = history().inOrderOfShowing();
    windows.removeIf([&](const QWidget* window) { return sceneOf(window) != scene; });
    std::stable_partition(windows.begin(), windows.end(), [&](const QWidget* window) { return window == scene; });
    return windows;
}

QWidget* keyWindow(const QWidget* scene) {
    for (QWidget* window : history().visibleByActivation())
        if (sceneOf(window) == scene)
            return window;
    return nullptr;
}

bool isBlockedByModal(const QWidget* window) {
    for (const QWidget* modal : openModalWindows()) {
        // Must come before the blocking test, or an application-modal dialog would block itself
        // and its own children.
        if (isInFamilyOf(window, modal))
            return false;
        if (blocks(modal, window))
            return true;
    }
    return false;
}

QWidget* frontWindow(const QWidget* scene) {
    if (!scene)
        scene = connectedScenes().value(0);
    if (!scene)
        return nullptr;
    for (QWidget* modal : openModalWindows())
        if (sceneOf(modal) == scene && !isBlockedByModal(modal))
            return modal;
    for (QWidget* window : history().visibleByActivation())
        if (!isPopup(window) && sceneOf(window) == scene && !isBlockedByModal(window))
            return window;
    // Reached when every candidate is blocked or a pop-up, so the result may itself be blocked.
    return const_cast<QWidget*>(scene);
}

QWidget* frontWindowFor(QWidget* current, const QWidget* scene) {
    // A floating dock that is put back stops being a window.
    const bool mustLeave = !current || !current->isWindow() || !current->isVisible() || isBlockedByModal(current);
    return mustLeave ? frontWindow(scene) : current;
}

int windowLevel(const QWidget* window) {
    // Tested first, so a modal dialog that stands as its own scene is at 0, not 2.
    if (sceneOf(window) == window)
        return 0;
    if (isPopup(window))
        return 3;
    return window->isModal() ? 2 : 1;
}

bool isApplicationActive() {
    return foregroundActiveScene() != nullptr;
}

} // namespace kestrelon

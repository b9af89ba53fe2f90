#pragma once

#include <QWidget>

// A scene is a parentless top-level window together with its dialogs and pop-ups, and is known by that window. It is
// connected from the moment it is shown until it is hidden, closed or deleted.
namespace kestrelon {

enum class SceneState { unattached, foregroundActive, foregroundInactive, background };

// The most recently active one first, minimised ones last.
QWidgetList connectedScenes();

// The first scene that is not minimised, even while another program has the focus. Null when there is none.
QWidget* foregroundActiveScene();

// Null and hidden windows are unattached.
SceneState sceneState(const QWidget* scene);

// The scene of any view or window, or null. A parentless pop-up or modal dialog belongs to the scene in front.
QWidget* sceneOf(const QWidget* view);

// The scene's own window, then its dialogs and pop-ups in the order in which they were first shown, hidden ones too.
QWidgetList windowsOf(const QWidget* scene);

// The scene's most recently active visible window.
QWidget* keyWindow(const QWidget* scene);

// Whether an open modal dialog keeps the user from the window, by the rules that Qt follows: an application-modal
// one blocks every window outside its own, a window-modal one the windows of its parent's family.
bool isBlockedByModal(const QWidget* window);

// Where what is not tied to a widget goes: the modal dialog on top when one is open, else the key window, leaving out
// pop-ups. Without a scene, that of the scene in front. Null when no scene is connected.
QWidget* frontWindow(const QWidget* scene = nullptr);

// The window for what lies in `current` and belongs to no widget there: the same, unless it has gone, is hidden, is no
// window any more or is blocked by a modal dialog, and then the scene's front window.
QWidget* frontWindowFor(QWidget* current, const QWidget* scene);

// Pop-ups lie above dialogs and tool windows, and those above the scene's own window, which is at 0.
int windowLevel(const QWidget* window);

// Whether any scene is in the foreground.
bool isApplicationActive();

} // namespace kestrelon

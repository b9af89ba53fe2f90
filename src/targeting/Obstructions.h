#pragma once

class QWidget;

// What may lie between the user and a view that is in a window. Each check logs what it finds at debug level.
namespace kestrelon {

// With `debugHighlight` the dialog that is in the way flashes.
bool isObscuredByPresentedViewController(const QWidget* view, bool debugHighlight);

// By a navigation bar, toolbar or tab bar; ordinary views never count.
bool isViewCoveredByOtherElements(const QWidget* view);

// By a pop-up, tool window or modeless dialog of the same scene.
bool isCoveredByOverlappingWindow(const QWidget* view);

} // namespace kestrelon

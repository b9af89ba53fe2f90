#pragma once

#include "ui/View.h"
#include "views/shared/DisplayType.h"

// The top of every page of the debug sheet. A phone on its side has no room to pull the sheet down, so there a close
// button takes the place of the handle.
namespace kestrelon {

View DebugSheetDragHandle(DisplayType displayType);
View DebugSheetCloseButton(DisplayType displayType, const Callback& action);

// The space between the handle, or the sheet's edge, and the bar.
double debugSheetTopPadding(DisplayType displayType);

// Without a callback, its button dismisses the page.
struct DebugSheetNavigationBar {
    QString title;
    DisplayType displayType;
    Callback onCloseOverlay = {};
    Callback onBack = {};
    View trailing = {};

    View body(const Environment& env) const;
};

// A pushed page: the handle, the bar and the content, on the sheet's grey.
View DebugSheetPage(const DebugSheetNavigationBar& bar, const Views& content);

} // namespace kestrelon

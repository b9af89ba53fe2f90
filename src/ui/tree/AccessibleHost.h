#pragma once

namespace kestrelon {
class HostingView;
class ViewNode;
} // namespace kestrelon

namespace kestrelon::ui {

// Lets screen readers see the elements of every hosting view. Does its work once.
void installAccessibility();

// Both do nothing unless a screen reader is listening.
void announceFocus(HostingView& host, const ViewNode& node);
void announceContentChange(HostingView& host);

} // namespace kestrelon::ui

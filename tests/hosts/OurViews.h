#pragma once

#include "ui/HostingView.h"

#include <QPointer>

#include <optional>

// The SDK's own views, wherever it drew them: in any visible window of the host, the front window searched first.
// A name is an accessibility identifier or a label, as for ViewProbe.
namespace kestrelon::test {

struct OurView {
    QPointer<QWidget> window;
    QPointer<HostingView> host;
    // In the window's coordinates, whole.
    QRect frame;
    // The part of it that shows: see shownFrameInWindow().
    QRect shownFrame;
};

// Searches one hosting view only, when one is given.
std::optional<OurView> findOurs(const QString& name, const HostingView* in = nullptr);

// A real click on it through its window; false, with a failure, when it is nowhere.
bool clickOurs(const QString& name);

// Whether the user's eye would take the two as side by side: no more than `gap` pixels apart.
bool areBeside(const QRect& one, const QRect& other, int gap);

} // namespace kestrelon::test

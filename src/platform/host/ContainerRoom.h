#pragma once

#include <QList>

class QBoxLayout;
class QWidget;

namespace kestrelon {

// One widget on the way from a place in the host's layout up to its window, as far as the height that it may take.
struct RoomLevel {
    int height = 0;
    // The least that its content can do with.
    int minimumHeight = 0;
    int maximumHeight = 0;
    // Content that a scroll view holds grows as far as its own maximum lets it; the scroll view scrolls.
    bool scrolls = false;
};

// Whether the levels, the innermost first, make `extra` pixels of height for what the first of them holds. Each level
// gives up what its content can spare, and grows for the rest within its maximum; the window is the last level.
bool makesRoom(const QList<RoomLevel>& levels, int extra);

// The levels from the view up to its window. A maximised or full-screen window keeps its height, and a window whose
// layout fixes its size takes what its content needs.
QList<RoomLevel> roomLevels(const QWidget* view);

// The room between two items of the stack, or of a column of ours in the place of `place` when there is none.
int verticalSpacing(const QBoxLayout* stack, const QWidget* place);

// The window that grows when its content needs more room: the view's top-level window, or the subwindow of a
// multiple-document area that holds the view, which nothing else would grow.
QWidget* growingWindow(QWidget* view);

} // namespace kestrelon

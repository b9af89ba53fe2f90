#pragma once

#include "platform/TaskQueue.h"

#include <QPointer>
#include <QRectF>

class QWidget;

namespace kestrelon {

class HostingView;
class PassThroughView;
class View;

// A small sign in a layer of the overlay, until it is destroyed. It takes the clicks within its frame, but may draw
// beyond that, so it is two widgets: one for the clicks, and a larger one that only paints.
class Ornament {
public:
    // In the layer's coordinates.
    QRectF frame() const { return frame_; }

    // What takes the clicks, and the focus by Tab or F6 when the sign can be tapped. Null once the host has deleted it.
    QWidget* touchArea() const;

    // What the sign opens. Screen readers call the sign by what that says, and Escape on the sign means what it means
    // in that view.
    void setOpens(HostingView* view);

    // A hidden one takes no clicks and animates nothing.
    void setHidden(bool isHidden);
    bool isHidden() const;

protected:
    // Lies directly behind `sibling`, or without one in front of all.
    Ornament(PassThroughView& container, const QWidget* sibling, const Task& onTap);
    ~Ornament();
    Q_DISABLE_COPY_MOVE(Ornament)

    // The content is offered the frame, and may draw this far outside it.
    void setContent(const View& content, double overhang = 0);
    void setFrame(const QRectF& frame);

private:
    QPointer<HostingView> picture_;
    QPointer<HostingView> touchArea_;
    QRectF frame_;
    int overhang_ = 0;
};

} // namespace kestrelon

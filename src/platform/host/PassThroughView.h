#pragma once

#include "platform/Signal.h"

#include <QPointer>
#include <QWidget>

namespace kestrelon {

// Layers of a higher level lie above lower ones; equal ones lie in the order of their attachment.
enum class OverlayLevel { toast, anchored, nudges, tools, sheet };

// A layer of the overlay: it fills the host's window, draws nothing, and lets through every click that lands on none
// of its subviews.
//
// Qt cannot let clicks through a widget and still deliver them to its children. So the subviews are not child widgets:
// while the layer is on screen they are siblings inside the host's window, marked as overlay and kept raised in order,
// also when the host adds or raises widgets of its own. Their coordinates are the layer's, which are the window's.
// Therefore use addSubview(), bringSubviewToFront(), removeFromSuperview() and superview(), never setParent(), raise()
// or parentWidget(). A subview that only paints (a shadow, a ring) turns its user interaction off.
//
// Layers nest, and hiding one hides all in it. A layer owns its subviews, any of which may be deleted at any time.
// When the host deletes its window, the layer detaches first and nothing in it is lost.
class PassThroughView : public QWidget {
    Q_OBJECT

public:
    enum class Sizing { ownFrame, fillsLayer };

    // Starts detached, at the size of the main screen.
    PassThroughView();
    ~PassThroughView() override;

    // Makes this the outermost layer over a window, leaving any earlier one. It reports itself as a window of its own.
    void attachTo(QWidget* window, OverlayLevel level = OverlayLevel::nudges);
    void detach();

    // In front of the other subviews. The view shows unless it has been hidden. A nested layer always fills.
    void addSubview(QWidget* view, Sizing sizing = Sizing::ownFrame);
    void bringSubviewToFront(QWidget* view);
    // Directly behind another subview, as a shadow needs.
    void insertSubviewBelow(QWidget* view, const QWidget* sibling, Sizing sizing = Sizing::ownFrame);
    // Back to front.
    QWidgetList subviews() const;

    // The deepest view of the layer that takes a click at this point; null where it goes through to the host.
    QWidget* hitTest(QPoint point) const;

    void setVisible(bool isVisible) override;

    // The layer has followed the window to a new size, after the host's own layout has.
    Signal<> resized;

    // The layer that a view was added to, or null.
    static PassThroughView* containing(const QWidget* view);
    // For removeFromSuperview(), which is what others call.
    static void release(QWidget* view);
    // For the hooks: puts the window's layers back on top of the host's widgets.
    static void raiseAll(const QWidget* window);
    // Back to front.
    static QList<PassThroughView*> attachedTo(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Subview {
        QPointer<QWidget> view;
        Sizing sizing;

        const QWidget* widget() const { return view; }
    };

    QWidget* stage();
    void fit(QSize size);
    void fit(const Subview& subview);
    void appendWidgetsOnStage(QWidgetList& widgets) const;

    QList<Subview> subviews_;
    QPointer<QWidget> window_;
    OverlayLevel level_ = OverlayLevel::nudges;
    QMetaObject::Connection windowDestruction_;
};

} // namespace kestrelon

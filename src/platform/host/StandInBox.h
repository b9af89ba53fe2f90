#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;

namespace kestrelon {

// A column of ours that takes a host widget's place in whatever arranges it (a grid cell with its spans and alignment,
// a form row, a main window's centre, a splitter, a scroll view, a page, a dock), holds the widget there, and so lets
// views of ours stand beside it in a stack. Views paths see through it, and only the held widget is the host's.
class StandInBox final : public QWidget {
    Q_OBJECT

public:
    // Null, with nothing changed, when the view is placed by hand or is a window.
    static StandInBox* enclose(QWidget* view);
    ~StandInBox() override;
    Q_DISABLE_COPY_MOVE(StandInBox)

    // Gives the place back to the held widget, if it still lives, and leaves the box detached. Only the host's
    // widget goes back: whatever of ours the box holds stays in it.
    void release();

    QWidget* heldView() const { return held_; }
    // Whatever else it holds goes before or after the held view.
    QBoxLayout* column() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    explicit StandInBox(QWidget* view);

    QPointer<QWidget> held_;
};

// The box that holds the view, if any.
StandInBox* standInBoxOf(const QWidget* view);

} // namespace kestrelon

#pragma once

#include <QList>
#include <QPointer>

class QScrollBar;
class QWidget;

namespace kestrelon {

// The scroll views that moved to show a card that the host's content put out of sight. They go back to where they
// were when the card has gone, unless the user or the host has scrolled them meanwhile.
class ScrolledIntoView {
public:
    ScrolledIntoView() = default;
    Q_DISABLE_COPY_MOVE(ScrolledIntoView)

    // Scrolls every scroll view around the view, the innermost first, until the laid-out view shows whole or as much of
    // it as fits. Once that is done, or once anyone else has scrolled, it leaves the scroll views to the user.
    void reveal(QWidget* view);

    void restore();

    bool isDone() const { return isDone_; }

private:
    struct Scrolled {
        QPointer<QScrollBar> bar;
        int own = 0;
        int set = 0;
    };

    bool isScrolledElsewhere() const;
    void note(QScrollBar* bar);

    QList<Scrolled> scrolled_;
    bool isDone_ = false;
};

} // namespace kestrelon

/*
 * Records the sizes of splitter panes and docks on the way up from a container to its window, and
 * puts them back on request. Construction has to come before the layout changes, since it takes
 * the sizes as they stand. Each record also watches for the user's own resizing, after which
 * restoring leaves those shares alone. Restoring drops the records, so a second call does nothing.
 */
#include "presentation/cards/KeptShares.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSplitter>

#include <functional>

namespace kestrelon {

struct KeptShares::Split {
    QPointer<QSplitter> splitter;
    QList<int> sizes;
    bool isMovedByUser = false;
    QMetaObject::Connection moved;

    explicit Split(QSplitter* view) : splitter(view), sizes(view->sizes()) {
        // Qt tells of a handle that the user drags, and of no other change of the sizes.
        moved = QObject::connect(view, &QSplitter::splitterMoved, [this] { isMovedByUser = true; });
    }
    // The connection has no context object that ends with this record, so it must be cut here,
    // before the captured `this` goes.
    ~Split() { QObject::disconnect(moved); }
    Q_DISABLE_COPY_MOVE(Split)

    void restore() const {
        // Sizes match panes by index, so a splitter that had {200, 400} and now has three panes
        // stays as it is.
        if (splitter && !isMovedByUser && splitter->sizes() != sizes && splitter->count() == sizes.size())
            splitter->setSizes(sizes);
    }
};

// A main window draws its docks' separators itself: a press that reaches the window and lies on none of its children
// is the user taking hold of one.
struct KeptShares::Docks final : QObject {
    QPointer<QMainWindow> window;
    QList<QPointer<QDockWidget>> docks;
    QList<int> widths;
    QList<int> heights;
    // A dock's layout raises the dock's own minimum for a taller content, and never lowers it below what the host had
    // set.
    QList<QSize> minimumSizes;
    bool isMovedByUser = false;

    explicit Docks(QMainWindow* main) : window(main) {
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            // The four lists share one index per dock, so a dock that is skipped must be missing
            // from all of them.
            if (!dock->isVisible() || dock->isFloating())
                continue;
            docks << dock;
            widths << dock->width();
            heights << dock->height();
            minimumSizes << dock->minimumSize();
        }
        if (!docks.isEmpty())
            main->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::MouseButtonPress &&
            !window->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            isMovedByUser = true;
        // The press goes on to the window, which needs it to start the drag.
        return false;
    }

    void restore() const {
        if (!window)
            return;
        // Minimums go back even after a user's drag, and before the resizing below, since a raised
        // minimum would keep a dock from shrinking to its old size.
        for (qsizetype index = 0; index < docks.size(); ++index)
            if (QDockWidget* dock = docks[index]; dock && dock->minimumSize() != minimumSizes[index])
                dock->setMinimumSize(minimumSizes[index]);
        if (isMovedByUser)
            return;
        QList<QDockWidget*> kept;
        QList<int> keptWidths;
        QList<int> keptHeights;
        for (qsizetype index = 0; index < docks.size(); ++index) {
            QDockWidget* dock = docks[index];
            if (!dock || dock->isFloating() || !dock->isVisible() ||
                window->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
                continue;
            kept << dock;
            keptWidths << widths[index];
            keptHeights << heights[index];
        }
        if (kept.isEmpty())
            return;
        const auto differs = [&](auto size, const QList<int>& own) {
            for (qsizetype index = 0; index < kept.size(); ++index)
                if (std::invoke(size, kept[index]) != own[index])
                    return true;
            return false;
        };
        // One changed dock is enough to pass the whole list: with 200 and 150 kept and 260 and 150
        // now, both docks go to resizeDocks.
        if (differs(&QWidget::width, keptWidths))
            window->resizeDocks(kept, keptWidths, Qt::Horizontal);
        if (differs(&QWidget::height, keptHeights))
            window->resizeDocks(kept, keptHeights, Qt::Vertical);
    }
};

KeptShares::KeptShares(QWidget* container) {
    // Stops at the window itself. Nested splitters each get a record, the innermost first.
    for (QWidget* view = container; view && !view->isWindow(); view = view->parentWidget()) {
        QWidget* parent = view->parentWidget();
        if (auto* splitter = qobject_cast<QSplitter*>(parent))
            splits_.push_back(std::make_unique<Split>(splitter));
        else if (auto* main = qobject_cast<QMainWindow*>(parent))
            docks_.push_back(std::make_unique<Docks>(main));
    }
}

KeptShares::~KeptShares() = default;

void KeptShares::restore() {
    for (const auto& docks : docks_)
        docks->restore();
    for (const auto& split : splits_)
        split->restore();
    splits_.clear();
    docks_.clear();
}

} // namespace kestrelon

#include "platform/host/KeptShares.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>

#include <functional>
#include <optional>

namespace kestrelon {
namespace {

class Split final : public KeptShares::Share {
public:
    static std::unique_ptr<Share> keep(QWidget* parent) {
        auto* splitter = qobject_cast<QSplitter*>(parent);
        return splitter ? std::make_unique<Split>(splitter) : nullptr;
    }

    explicit Split(QSplitter* view) : splitter_(view), sizes_(view->sizes()) {
        // Qt tells of a handle that the user drags, and of no other change of the sizes.
        moved_ = QObject::connect(view, &QSplitter::splitterMoved, [this] { isMovedByUser_ = true; });
    }
    ~Split() override { QObject::disconnect(moved_); }
    Q_DISABLE_COPY_MOVE(Split)

    void restore() const override {
        if (splitter_ && !isMovedByUser_ && splitter_->sizes() != sizes_ && splitter_->count() == sizes_.size())
            splitter_->setSizes(sizes_);
    }

private:
    QPointer<QSplitter> splitter_;
    QList<int> sizes_;
    bool isMovedByUser_ = false;
    QMetaObject::Connection moved_;
};

// A main window draws its docks' separators itself and tells nobody when the user drags one. The docks' sizes as a
// press on a separator finds them and as its release leaves them say whether the user moved any.
class Docks final : public QObject, public KeptShares::Share {
public:
    static std::unique_ptr<Share> keep(QWidget* parent) {
        auto* window = qobject_cast<QMainWindow*>(parent);
        return window ? std::make_unique<Docks>(window) : nullptr;
    }

    explicit Docks(QMainWindow* main) : window_(main) {
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!dock->isVisible() || dock->isFloating())
                continue;
            docks_ << dock;
            widths_ << dock->width();
            heights_ << dock->height();
            minimumSizes_ << dock->minimumSize();
        }
        if (!docks_.isEmpty())
            main->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::MouseButtonPress &&
            window_->isSeparator(static_cast<QMouseEvent*>(event)->position().toPoint()))
            pressedOn_ = frames();
        else if (event->type() == QEvent::MouseButtonRelease && pressedOn_)
            isMovedByUser_ |= std::exchange(pressedOn_, std::nullopt) != frames();
        return false;
    }

    void restore() const override {
        if (!window_)
            return;
        for (qsizetype index = 0; index < docks_.size(); ++index)
            if (QDockWidget* dock = docks_[index]; dock && dock->minimumSize() != minimumSizes_[index])
                dock->setMinimumSize(minimumSizes_[index]);
        if (isMovedByUser_)
            return;
        QList<QDockWidget*> kept;
        QList<int> keptWidths;
        QList<int> keptHeights;
        for (qsizetype index = 0; index < docks_.size(); ++index) {
            QDockWidget* dock = docks_[index];
            if (!dock || dock->isFloating() || !dock->isVisible() ||
                window_->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
                continue;
            kept << dock;
            keptWidths << widths_[index];
            keptHeights << heights_[index];
        }
        if (kept.isEmpty())
            return;
        const auto differs = [&](auto size, const QList<int>& own) {
            for (qsizetype index = 0; index < kept.size(); ++index)
                if (std::invoke(size, kept[index]) != own[index])
                    return true;
            return false;
        };
        if (differs(&QWidget::width, keptWidths))
            window_->resizeDocks(kept, keptWidths, Qt::Horizontal);
        if (differs(&QWidget::height, keptHeights))
            window_->resizeDocks(kept, keptHeights, Qt::Vertical);
    }

private:
    QList<QRect> frames() const {
        QList<QRect> frames;
        for (const QDockWidget* dock : docks_)
            frames << (dock ? dock->geometry() : QRect());
        return frames;
    }

    QPointer<QMainWindow> window_;
    QList<QPointer<QDockWidget>> docks_;
    QList<int> widths_;
    QList<int> heights_;
    // A dock's layout raises the dock's own minimum for a taller content, and never lowers it below what the host
    // had set.
    QList<QSize> minimumSizes_;
    std::optional<QList<QRect>> pressedOn_;
    bool isMovedByUser_ = false;
};

// Every kind of container that shares its room among its items, by what it keeps of a parent of its kind, in the order
// in which they give it back: a dock's new size changes the room of the splitters inside it.
using Keep = std::unique_ptr<KeptShares::Share> (*)(QWidget* parent);
constexpr Keep kinds[]{&Docks::keep, &Split::keep};

} // namespace

KeptShares::KeptShares(QWidget* container) {
    for (const Keep keep : kinds)
        for (QWidget* view = container; view && !view->isWindow(); view = view->parentWidget())
            if (auto share = keep(view->parentWidget()))
                shares_.push_back(std::move(share));
}

KeptShares::~KeptShares() = default;

void KeptShares::restore() {
    for (const auto& share : shares_)
        share->restore();
    shares_.clear();
}

} // namespace kestrelon

#include "theme/WidgetShadow.h"

#include "platform/host/Overlay.h"
#include "platform/host/Views.h"
#include "ui/Painting.h"
#include "ui/Shapes.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace kestrelon {

namespace {

class ShadowWidget : public QWidget {
public:
    ShadowWidget(QWidget* view, const CSSShadow& shadow) : view_(view), shadow_(shadow) {
        markAsOverlay(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

private:
    void paintEvent(QPaintEvent*) override {
        if (!view_)
            return;
        // Fading the view repaints only what lies right behind it, not the rest of the shadow.
        if (const double opacity = alpha(view_); std::exchange(opacity_, opacity) != opacity)
            update();
        QPainter painter(this);
        painter.setOpacity(opacity_);
        const QPainterPath outline = RoundedRectangle(cornerRadius(view_)).path(frameIn(view_, this));
        paintShadow(painter, outline, shadow_.color, shadow_.radius(), shadow_.offset());
    }

    QPointer<QWidget> view_;
    CSSShadow shadow_;
    double opacity_ = 1;
};

// A child object of the view that keeps the shadow widget behind it.
class ShadowKeeper : public QObject {
public:
    static constexpr const char* name = "kestrelonShadow";

    ShadowKeeper(QWidget* view, const CSSShadow& shadow) : QObject(view), view_(view), shadow_(shadow) {
        setObjectName(name);
        view->installEventFilter(this);
        follow();
    }

    ~ShadowKeeper() override {
        // Not deleted here: the common parent may be in the middle of deleting its children.
        if (widget_) {
            widget_->hide();
            widget_->deleteLater();
        }
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        constexpr std::array followed{QEvent::Move,         QEvent::Resize,       QEvent::ShowToParent,
                                      QEvent::HideToParent, QEvent::ParentChange, QEvent::ZOrderChange};
        if (std::ranges::count(followed, event->type()) > 0)
            follow();
        return false;
    }

    void follow() {
        if (view_->isWindow()) {
            delete widget_;
            return;
        }
        if (!widget_)
            widget_ = new ShadowWidget(view_, shadow_);
        QWidget* outer = outerView();
        if (outer != view_ && std::exchange(wrapper_, outer) != outer)
            outer->installEventFilter(this);
        if (!superview(outer)) {
            // The view has left the host for a while. The shadow waits where detached views of ours wait, which keeps
            // count of them, rather than linger there, or among the application's windows, once the view has gone.
            if (superview(widget_) || !widget_->parentWidget())
                removeFromSuperview(widget_);
            return;
        }
        if (widget_->parentWidget() != outer->parentWidget()) {
            widget_->setParent(outer->parentWidget());
            markAsOverlay(widget_);
        }
        const QRectF bounds = shadowBounds(frameIn(view_, outer->parentWidget()), shadow_.radius(), shadow_.offset());
        widget_->setGeometry((bounds & QRectF(-reach, -reach, 2 * reach, 2 * reach)).toAlignedRect());
        widget_->stackUnder(outer);
        widget_->setHidden(view_->isHidden() || outer->isHidden());
    }

    // The wrapper around a card would cut the shadow off at the card's margins, so the shadow goes behind that.
    QWidget* outerView() const {
        QWidget* parent = view_->parentWidget();
        return tag(parent) == nudgeContainerTag && !isMarkedAsOverlay(parent) && !parent->isWindow() ? parent : view_;
    }

    // Beyond any screen; it keeps a theme's huge blur or offset within a widget's integer frame.
    static constexpr double reach = 100'000;

    QWidget* view_;
    CSSShadow shadow_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> wrapper_;
};

} // namespace

void applyCssShadow(QWidget* view, const CSSShadow& shadow) {
    delete view->findChild<QObject*>(ShadowKeeper::name, Qt::FindDirectChildrenOnly);
    if (shadow.radius() > 0 || !shadow.offset().isNull())
        new ShadowKeeper(view, shadow);
}

} // namespace kestrelon

#include "platform/host/Views.h"

#include "platform/MainQueue.h"
#include "platform/host/ChildOrder.h"
#include "platform/host/Overlay.h"
#include "platform/host/OwedEvents.h"
#include "platform/host/PassThroughView.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QToolButton>

#include <cstring>

namespace kestrelon {
namespace {

constexpr auto tagProperty = "tag";
constexpr auto cornerRadiusProperty = "cornerRadius";
// Set while a view is too faint to take clicks; holds whether it will take them again afterwards.
constexpr auto suspendedInteractionProperty = "_kestrelon_suspendedInteraction";

// Qt's opacity effect paints its view through a render, which would hand the hidden widgets of the view's window the
// events that Qt owes them (see OwedEventsHeldBack) at every frame of a fade.
class AlphaEffect final : public QGraphicsOpacityEffect {
public:
    explicit AlphaEffect(QWidget* view) : view_(view) {}

protected:
    void draw(QPainter* painter) override {
        const OwedEventsHeldBack owed(view_ ? view_->window() : nullptr);
        QGraphicsOpacityEffect::draw(painter);
    }

private:
    QPointer<QWidget> view_;
};

// The parent of all detached views. It is never shown.
QPointer<QWidget> shelf;

// A host may walk its top-level widgets, so the shelf is there only while it holds a view.
class Shelf final : public QWidget {
public:
    // Qt tells a parent of a child's coming and going only when it pleases, so the shelf watches its views instead.
    void hold(QWidget* view) {
        addSubview(this, view);
        view->installEventFilter(this);
        connect(view, &QObject::destroyed, this, &Shelf::sweepLater, Qt::UniqueConnection);
    }

protected:
    bool eventFilter(QObject* view, QEvent* event) override {
        if (event->type() == QEvent::ParentChange && view->parent() != this) {
            view->removeEventFilter(this);
            disconnect(view, &QObject::destroyed, this, &Shelf::sweepLater);
            sweepLater();
        }
        return false;
    }

private:
    // Qt goes on with a view that has just left, so the shelf goes a moment later, unless it is in use again.
    void sweepLater() {
        MainQueue::post([empty = QPointer(this)] {
            if (!empty || !empty->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
                return;
            if (shelf == empty)
                shelf = nullptr;
            delete empty.get();
        });
    }
};

bool takesPointerAt(const QWidget* view, QPoint point) {
    if (view->isHidden() || !view->rect().contains(point) || !isUserInteractionEnabled(view))
        return false;
    const QRegion mask = view->mask();
    return mask.isEmpty() || mask.contains(point);
}

void suspendInteraction(QWidget* view, bool isSuspended) {
    const QVariant saved = view->property(suspendedInteractionProperty);
    if (saved.isValid() == isSuspended)
        return;
    view->setProperty(suspendedInteractionProperty, isSuspended ? isUserInteractionEnabled(view) : QVariant());
    view->setAttribute(Qt::WA_TransparentForMouseEvents, isSuspended || !saved.toBool());
}

} // namespace

QLatin1String typeName(const QObject* view) {
    const char* name = view->metaObject()->className();
    const char* lastColon = std::strrchr(name, ':');
    return QLatin1String(lastColon ? lastColon + 1 : name);
}

std::optional<QString> accessibilityIdentifier(const QWidget* view) {
    const QString name = view->objectName();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

QString actionName(const QWidget* view) {
    const auto* button = qobject_cast<const QToolButton*>(view);
    return button && button->defaultAction() ? button->defaultAction()->objectName() : QString();
}

bool isSubview(const QObject* child) {
    return child && child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow() &&
           !isMarkedAsOverlay(child);
}

QWidgetList subviews(const QWidget* view) {
    QWidgetList result = stackedSubviews(view);
    ChildOrder::sort(result);
    return result;
}

QWidgetList stackedSubviews(const QWidget* view) {
    QWidgetList result;
    for (QObject* child : view->children())
        if (isSubview(child))
            result.append(static_cast<QWidget*>(child));
    return result;
}

QWidget* superview(const QWidget* view) {
    if (QWidget* layer = PassThroughView::containing(view))
        return layer;
    return view->isWindow() || view->parentWidget() == shelf ? nullptr : view->parentWidget();
}

QWidget* windowOf(const QWidget* view) {
    return view && view->window() != shelf ? view->window() : nullptr;
}

bool isDescendant(const QWidget* view, const QWidget* ancestor) {
    for (; view; view = superview(view))
        if (view == ancestor)
            return true;
    return false;
}

void removeFromSuperview(QWidget* view) {
    if (!view)
        return;
    if (!shelf)
        shelf = new Shelf;
    const bool wasInLayer = PassThroughView::containing(view);
    PassThroughView::release(view);
    static_cast<Shelf*>(shelf.get())->hold(view);
    if (wasInLayer && !qobject_cast<PassThroughView*>(view))
        unmarkAsOverlay(view);
}

void discard(QWidget* view) {
    if (!view)
        return;
    removeFromSuperview(view);
    view->deleteLater();
}

void addSubview(QWidget* parent, QWidget* view) {
    if (view->parentWidget() == parent)
        return view->raise();
    const bool isHidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    view->setParent(parent);
    view->setVisible(!isHidden);
}

QRect frameInWindow(const QWidget* view) {
    return {view->mapTo(view->window(), QPoint()), view->size()};
}

QRect frameIn(const QWidget* view, const QWidget* other) {
    if (view->window() != other->window())
        return {other->mapFromGlobal(view->mapToGlobal(QPoint())), view->size()};
    return frameInWindow(view).translated(-frameInWindow(other).topLeft());
}

QWidget* hitTest(QWidget* root, QPoint point) {
    if (!takesPointerAt(root, point))
        return nullptr;
    const QObjectList& children = root->children();
    // A window of many widgets has nearly all of them away from the point, so their frames are asked first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isWidgetType() || !static_cast<QWidget*>(*child)->geometry().contains(point) ||
            !isSubview(*child))
            continue;
        auto* subview = static_cast<QWidget*>(*child);
        if (QWidget* hit = hitTest(subview, point - subview->pos()))
            return hit;
    }
    return responderFor(root);
}

QWidget* responderFor(QWidget* widget) {
    while (!widget->isEnabled() && superview(widget))
        widget = superview(widget);
    auto* scrollView = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return scrollView && scrollView->viewport() == widget ? scrollView : widget;
}

double alpha(const QWidget* view) {
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    return (effect && effect->isEnabled() ? effect->opacity() : 1) * view->windowOpacity();
}

void setAlpha(QWidget* view, double alpha) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (alpha < 1) {
        if (!effect)
            view->setGraphicsEffect(effect = new AlphaEffect(view));
        effect->setOpacity(alpha);
    } else if (effect) {
        // An effect paints through a pixmap, which an opaque view can do without.
        view->setGraphicsEffect(nullptr);
    }
    suspendInteraction(view, alpha <= 0);
}

// The flag counts only for a window: Qt leaves it on a child that was mouse-transparent when it got its parent.
bool isUserInteractionEnabled(const QWidget* view) {
    return !view->testAttribute(Qt::WA_TransparentForMouseEvents) &&
           !(view->isWindow() && view->windowFlags().testFlag(Qt::WindowTransparentForInput));
}

void setUserInteractionEnabled(QWidget* view, bool isEnabled) {
    if (view->property(suspendedInteractionProperty).isValid())
        view->setProperty(suspendedInteractionProperty, isEnabled);
    else
        view->setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled);
}

int tag(const QWidget* view) {
    return view->property(tagProperty).toInt();
}

void setTag(QWidget* view, int tag) {
    view->setProperty(tagProperty, tag);
}

double cornerRadius(const QWidget* view) {
    return view->property(cornerRadiusProperty).toDouble();
}

void setCornerRadius(QWidget* view, double radius) {
    view->setProperty(cornerRadiusProperty, radius);
}

} // namespace kestrelon

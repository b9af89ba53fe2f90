#include "platform/host/ViewController.h"

#include "platform/MainQueue.h"
#include "platform/host/HostViewController.h"
#include "platform/host/Views.h"

#include <QEvent>

namespace kestrelon {
namespace {

constexpr auto hostingRootProperty = "_kestrelon_hostingRoot";

QList<ViewController*>& ownControllers() {
    static auto& controllers = *new QList<ViewController*>;
    return controllers;
}

} // namespace

ViewController::ViewController(QString typeName) : typeName_(std::move(typeName)) {}

ViewController::ViewController(QString typeName, QWidget* view) : typeName_(std::move(typeName)), view_(view) {}

ViewController::~ViewController() {
    const bool ownsView = ownControllers().removeOne(this);
    if (!ownsView || !view_)
        return;
    view_->removeEventFilter(this);
    discard(view_);
}

void ViewController::setView(QWidget* view) {
    view_ = view;
    ownControllers().append(this);
    removeFromSuperview(view);
    view->installEventFilter(this);
}

void ViewController::addChild(ViewController* child) {
    child->removeFromParent();
    child->parent_ = this;
    children_.removeAll(nullptr);
    children_.append(child);
}

void ViewController::removeFromParent() {
    if (ViewController* parent = std::exchange(parent_, nullptr))
        parent->children_.removeOne(this);
}

QList<ViewController*> ViewController::childControllers() const {
    QList<ViewController*> children(children_.begin(), children_.end());
    children.removeAll(nullptr);
    return children;
}

bool ViewController::isHostingController() const {
    return view_ && isMarkedAsHostingRoot(view_);
}

ViewController* ViewController::of(const QWidget* view) {
    for (ViewController* controller : std::as_const(ownControllers()))
        if (view && controller->view_ == view)
            return controller;
    return nullptr;
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A view that enters the window inside a wrapper hears of it only by being shown.
    if (watched == view_ && (type == QEvent::ParentChange || type == QEvent::Show))
        followWindow();
    if (type == QEvent::Resize && (watched == view_ || watched == window_))
        viewDidLayoutSubviews();
    return false;
}

void ViewController::followWindow() {
    QWidget* window = windowOf(view_);
    if (window == window_)
        return;
    QWidget* previous = std::exchange(window_, window);
    if (previous)
        previous->removeEventFilter(this);
    if (window) {
        window->installEventFilter(this);
        appearance_ = MainQueue::after(0s, [this] { viewDidAppear(); });
    } else {
        appearance_.cancel();
    }
}

ViewController* viewControllerOf(const QWidget* view) {
    ViewController* own = ViewController::of(view);
    return own || !view ? own : HostViewController::derive(view);
}

ViewController* owningViewController(const QWidget* view) {
    for (; view; view = superview(view))
        if (ViewController* controller = viewControllerOf(view))
            return controller;
    return nullptr;
}

void markAsHostingRoot(QWidget* view) {
    view->setProperty(hostingRootProperty, true);
}

bool isMarkedAsHostingRoot(const QWidget* view) {
    return view->property(hostingRootProperty).isValid();
}

} // namespace kestrelon

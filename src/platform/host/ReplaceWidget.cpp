#include "platform/host/ReplaceWidget.h"

#include "platform/host/Views.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>

namespace kestrelon {
namespace {

// These keep their own record of what they hold, which no layout can change.
bool replaceInContainer(QWidget* parent, QWidget* old, QWidget* replacement) {
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
        splitter->replaceWidget(splitter->indexOf(old), replacement);
        // A splitter shares its room by size hints only among widgets that have not been given a size.
        replacement->setAttribute(Qt::WA_Resized, old->testAttribute(Qt::WA_Resized));
    } else if (auto* window = qobject_cast<QMainWindow*>(parent); window && window->centralWidget() == old) {
        window->takeCentralWidget();
        window->setCentralWidget(replacement);
    } else if (auto* dock = qobject_cast<QDockWidget*>(parent); dock && dock->widget() == old) {
        old->setParent(nullptr);
        dock->setWidget(replacement);
    } else if (auto* area = qobject_cast<QScrollArea*>(parent->parentWidget()); area && area->widget() == old) {
        area->takeWidget();
        area->setWidget(replacement);
    }
    return replacement->parentWidget();
}

// A stack hides the pages that it is not showing. From now on that is the replacement's lot, and not the old page's.
void passOnHiddenPage(const QLayout* layout, QWidget* old, QWidget* replacement) {
    const auto* pages = qobject_cast<const QStackedLayout*>(layout);
    if (!pages || pages->indexOf(replacement) < 0 || !old->isHidden())
        return;
    replacement->hide();
    old->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

// Enclosing

enum class Holder { none, layout, splitter, centre, dock, scrollView };

QLayout* layoutHolding(QLayout* layout, QWidget* view) {
    for (int index = 0; layout && index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (item->widget() == view)
            return layout;
        if (QLayout* nested = layoutHolding(item->layout(), view))
            return nested;
    }
    return nullptr;
}

// Qt's own tool bar and main window layouts, and most that a host writes, have no way to replace an item.
bool canReplace(const QLayout* layout) {
    return qobject_cast<const QBoxLayout*>(layout) || qobject_cast<const QGridLayout*>(layout) ||
           qobject_cast<const QFormLayout*>(layout) || qobject_cast<const QStackedLayout*>(layout);
}

Holder holderOf(QWidget* view) {
    const QWidget* parent = view->isWindow() ? nullptr : view->parentWidget();
    if (!parent)
        return Holder::none;
    if (const auto* splitter = qobject_cast<const QSplitter*>(parent))
        return splitter->indexOf(view) >= 0 ? Holder::splitter : Holder::none;
    if (const auto* window = qobject_cast<const QMainWindow*>(parent))
        return window->centralWidget() == view ? Holder::centre : Holder::none;
    if (const auto* dock = qobject_cast<const QDockWidget*>(parent))
        return dock->widget() == view ? Holder::dock : Holder::none;
    if (const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget()); area && area->widget() == view)
        return Holder::scrollView;
    return canReplace(layoutHolding(parent->layout(), view)) ? Holder::layout : Holder::none;
}

// What the host has asked of a widget's visibility, as Qt records it.
struct Visibility {
    bool isHidden = false;
    bool isExplicit = false;

    static Visibility of(const QWidget* view) {
        return {view->isHidden(), view->testAttribute(Qt::WA_WState_ExplicitShowHide)};
    }
    void applyTo(QWidget* view) const {
        view->setVisible(!isHidden);
        view->setAttribute(Qt::WA_WState_ExplicitShowHide, isExplicit);
    }
};

// A widget that leaves its window, as a scroll view's content must for a moment, goes to the end of the tab order and
// loses the focus. This puts both back.
class FocusKeeper {
public:
    explicit FocusKeeper(const QWidget* view) : window_(view->window()), order_(tabOrder(window_)) {
        QWidget* focused = window_->focusWidget();
        if (focused && (focused == view || view->isAncestorOf(focused)))
            focused_ = focused;
    }

    ~FocusKeeper() {
        if (!window_)
            return;
        order_.removeIf([this](const QPointer<QWidget>& view) { return !view || view->window() != window_; });
        if (tabOrder(window_) != order_)
            for (qsizetype index = 1; index < order_.size(); ++index)
                QWidget::setTabOrder(order_[index - 1], order_[index]);
        if (focused_ && focused_->window() == window_ && window_->focusWidget() != focused_)
            focused_->setFocus(Qt::OtherFocusReason);
    }
    Q_DISABLE_COPY_MOVE(FocusKeeper)

private:
    static QList<QPointer<QWidget>> tabOrder(QWidget* window) {
        QList<QPointer<QWidget>> order;
        // The chain is a ring; the bound only guards against one that Qt has left broken.
        QWidget* view = window->nextInFocusChain();
        for (int steps = 0; view && view != window && steps < 100000; ++steps, view = view->nextInFocusChain())
            if (view->focusPolicy() != Qt::NoFocus)
                order.append(view);
        return order;
    }

    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> order_;
    QPointer<QWidget> focused_;
};

// A pane changes hands with the handle that the splitter made for it, which a host may keep, style or name. Qt would
// make a new handle for a pane that comes by insertion, and delete the old one with the pane that leaves.
void swapPane(QSplitter* splitter, QWidget* old, QWidget* replacement) {
    const QObjectList& children = splitter->children();
    const qsizetype at = children.indexOf(old);
    QWidget* next = nullptr;
    for (qsizetype index = at + 1; at >= 0 && !next && index < children.size(); ++index)
        if (children[index]->isWidgetType())
            next = static_cast<QWidget*>(children[index]);
    splitter->replaceWidget(splitter->indexOf(old), replacement);
    // Qt lowers the new pane below its siblings; it takes the old one's place among them instead.
    if (next)
        replacement->stackUnder(next);
    else
        replacement->raise();
}

constexpr auto autoFillProperty = "_kestrelon_heldAutoFill";

QLayout* column(const QWidget* box) {
    return box->layout();
}

} // namespace

void replaceWidget(QWidget* old, QWidget* replacement) {
    QWidget* parent = old->parentWidget();
    if (!parent)
        return;
    replacement->setGeometry(old->geometry());
    if (replaceInContainer(parent, old, replacement))
        return;
    replacement->setParent(parent);
    if (QLayout* layout = parent->layout()) {
        delete layout->replaceWidget(old, replacement);
        passOnHiddenPage(layout, old, replacement);
    }
    if (old->isVisible())
        replacement->show();
}

bool isArranged(QWidget* view) {
    return holderOf(view) != Holder::none;
}

bool isHeldByContainer(QWidget* view) {
    const Holder holder = holderOf(view);
    return holder != Holder::none && holder != Holder::layout;
}

// The box takes the place first wherever the holder would forget the place once the view has left it, and second
// wherever the holder would delete the widget that it held.
bool encloseWidget(QWidget* view, QWidget* box, QBoxLayout* column) {
    const Holder holder = holderOf(view);
    QWidget* parent = view->isWindow() ? nullptr : view->parentWidget();
    if (holder == Holder::none || box->parentWidget() != parent)
        return false;
    const Visibility visibility = Visibility::of(view);
    const FocusKeeper focus(view);
    // Holders that adopt a visible widget show it later, by a queued call that nothing can take back.
    view->hide();
    box->setGeometry(view->geometry());
    // A view's position among its siblings is a part of its view path.
    box->stackUnder(view);
    // A splitter shares its room anew whenever a widget comes, goes or shows.
    auto* splitter = qobject_cast<QSplitter*>(parent);
    const QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
    switch (holder) {
    case Holder::layout: {
        // The box fills the cell, so that a card in it has the cell's width; the view keeps its place across.
        QLayout* layout = layoutHolding(parent->layout(), view);
        const Qt::Alignment alignment = layout->itemAt(layout->indexOf(view))->alignment();
        QLayoutItem* item = layout->replaceWidget(view, box);
        // Some of Qt's own layouts, such as a tool bar's, cannot replace an item.
        if (!item) {
            visibility.applyTo(view);
            return false;
        }
        delete item;
        layout->setAlignment(box, alignment & Qt::AlignVertical_Mask);
        column->addWidget(view, 0, alignment & Qt::AlignHorizontal_Mask);
        break;
    }
    case Holder::splitter:
        box->setAttribute(Qt::WA_Resized, view->testAttribute(Qt::WA_Resized));
        // The box must come from outside the splitter to take the pane, which keeps its handle.
        removeFromSuperview(box);
        swapPane(splitter, view, box);
        column->addWidget(view);
        break;
    case Holder::centre:
        column->addWidget(view);
        static_cast<QMainWindow*>(parent)->setCentralWidget(box);
        break;
    case Holder::dock:
        column->addWidget(view);
        static_cast<QDockWidget*>(parent)->setWidget(box);
        break;
    case Holder::scrollView: {
        auto* area = static_cast<QScrollArea*>(parent->parentWidget());
        box->setProperty(autoFillProperty, view->autoFillBackground());
        area->takeWidget();
        area->setWidget(box);
        column->addWidget(view);
        break;
    }
    case Holder::none:
        break;
    }
    box->setVisible(!visibility.isHidden);
    Visibility{.isHidden = false, .isExplicit = visibility.isExplicit}.applyTo(view);
    if (splitter)
        splitter->setSizes(sizes);
    return true;
}

void releaseWidget(QWidget* box, QWidget* view) {
    const Holder holder = holderOf(box);
    QWidget* parent = box->isWindow() ? nullptr : box->parentWidget();
    // A page that its stack has put away goes on being put away.
    const Visibility visibility{.isHidden = box->isHidden() || view->isHidden(),
                                .isExplicit = view->testAttribute(Qt::WA_WState_ExplicitShowHide) || box->isHidden()};
    const FocusKeeper focus(view);
    view->hide();
    auto* splitter = holder == Holder::splitter ? static_cast<QSplitter*>(parent) : nullptr;
    const QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
    switch (holder) {
    case Holder::layout: {
        QLayout* layout = layoutHolding(parent->layout(), box);
        const QLayoutItem* held = column(box)->itemAt(column(box)->indexOf(view));
        const Qt::Alignment alignment = (layout->itemAt(layout->indexOf(box))->alignment() & Qt::AlignVertical_Mask) |
                                        (held ? held->alignment() : Qt::Alignment());
        delete layout->replaceWidget(box, view);
        layout->setAlignment(view, alignment);
        view->stackUnder(box);
        break;
    }
    case Holder::splitter:
        swapPane(splitter, box, view);
        view->setAttribute(Qt::WA_Resized, box->testAttribute(Qt::WA_Resized));
        break;
    case Holder::centre:
        addSubview(parent, view);
        view->stackUnder(box);
        removeFromSuperview(box);
        static_cast<QMainWindow*>(parent)->setCentralWidget(view);
        break;
    case Holder::dock:
        addSubview(parent, view);
        view->stackUnder(box);
        removeFromSuperview(box);
        static_cast<QDockWidget*>(parent)->setWidget(view);
        break;
    case Holder::scrollView: {
        auto* area = static_cast<QScrollArea*>(parent->parentWidget());
        addSubview(parent, view);
        view->stackUnder(box);
        area->takeWidget();
        area->setWidget(view);
        view->setAutoFillBackground(box->property(autoFillProperty).toBool());
        break;
    }
    case Holder::none:
        // The host has taken the box out of its place. The view goes where the box was, rather than die with it.
        if (parent) {
            addSubview(parent, view);
            view->stackUnder(box);
        } else
            view->setParent(nullptr);
        break;
    }
    removeFromSuperview(box);
    visibility.applyTo(view);
    if (splitter)
        splitter->setSizes(sizes);
}

} // namespace kestrelon

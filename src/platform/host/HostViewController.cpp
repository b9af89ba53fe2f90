/*
 * Reads a tree of view controllers out of ordinary widgets. The free functions classify a widget
 * by its Qt class and its place in its parent; from their answer derive() decides whether it gets
 * a controller, creates that on first request and keeps it until the widget is destroyed.
 * Children, bars and presentation are looked up in the live widgets on each call, so nothing needs
 * updating when the host rearranges them.
 */
#include "platform/host/HostViewController.h"

#include "platform/host/Containers.h"
#include "platform/host/Scenes.h"
#include "platform/host/Views.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWizard>

namespace kestrelon {
namespace {

using Kind = ViewController::Kind;

Kind kindOf(const QWidget* view) {
    if (qobject_cast<const QMainWindow*>(view))
        return Kind::navigation;
    if (qobject_cast<const QTabWidget*>(view))
        return Kind::tabs;
    // A tab widget keeps its pages in a stack of its own, which is not a second container.
    const bool isStack = qobject_cast<const QStackedWidget*>(view) && !qobject_cast<QTabWidget*>(view->parentWidget());
    // For a tab widget with three pages, the tab widget itself is tabs and the stack inside it is
    // plain, so the pages are not nested one level too deep.
    return isStack || qobject_cast<const QWizard*>(view) ? Kind::pages : Kind::plain;
}

// A tab's page is a child of the tab widget's inner stack, so the first test covers tabs as well.
// A wizard's pages are recognised by their own class instead.
bool isPage(const QWidget* view) {
    if (const auto* stack = qobject_cast<QStackedWidget*>(view->parentWidget()))
        return stack->indexOf(view) >= 0;
    if (const auto* mainWindow = qobject_cast<QMainWindow*>(view->parentWidget()))
        return mainWindow->centralWidget() == view;
    return qobject_cast<const QWizardPage*>(view);
}

// Null for a null or plain widget, and for a container that has no page at present.
QWidget* shownPage(const QWidget* container) {
    if (const auto* mainWindow = qobject_cast<const QMainWindow*>(container))
        return mainWindow->centralWidget();
    if (const auto* tabs = qobject_cast<const QTabWidget*>(container))
        return tabs->currentWidget();
    if (const auto* stack = qobject_cast<const QStackedWidget*>(container))
        return stack->currentWidget();
    const auto* wizard = qobject_cast<const QWizard*>(container);
    return wizard ? wizard->currentPage() : nullptr;
}

// It walks whole windows, so it makes no list of each widget's subviews on the way; the shared copy costs nothing.
void collectScreens(const QWidget* parent, QList<ViewController*>& controllers) {
    // Each branch ends at its first screen. If a window holds a tab widget with two pages, the
    // window's list gets the tab widget alone; the pages appear when the tab widget's controller
    // is asked for its children.
    const QObjectList children = parent->children();
    for (const QObject* child : children) {
        if (!isSubview(child))
            continue;
        const auto* view = static_cast<const QWidget*>(child);
        // Most widgets are leaves, and a leaf is no container.
        if (view->children().isEmpty() ? isPage(view) : HostViewController::isScreen(view))
            controllers.append(viewControllerOf(view));
        else
            collectScreens(view, controllers);
    }
}

// The window that an open modal dialog lies over.
QWidget* presenterOf(const QWidget* window) {
    if (!window->isWindow() || !window->isVisible() || !window->isModal() || !qobject_cast<const QDialog*>(window))
        return nullptr;
    // A dialog whose parent window is missing or hidden counts as presented by its scene. If that
    // scene is the dialog itself, it has no presenter.
    QWidget* parent = windowOf(window->parentWidget());
    QWidget* presenter = parent && parent->isVisible() ? parent : sceneOf(window);
    return presenter == window ? nullptr : presenter;
}

} // namespace

HostViewController::HostViewController(QWidget* view) : ViewController(kestrelon::typeName(view), view) {}

// The test comes before the lookup: a page taken out of its stack may get null here while its
// controller stays in the table, and gets the same one back when it returns.
HostViewController* HostViewController::derive(const QWidget* view) {
    if (!isScreen(view) && !isMarkedAsHostingRoot(view))
        return nullptr;
    // Not children of the widgets, where the host would see them.
    static auto& derived = *new QHash<const QObject*, HostViewController*>;
    // This is a reference into the table, so nothing may insert into the table before the new
    // controller is stored through it.
    HostViewController*& controller = derived[view];
    if (!controller) {
        controller = new HostViewController(const_cast<QWidget*>(view));
        // The signal comes from QObject's destructor, when the widget part is already gone, which
        // is why the key is a QObject pointer. Removing the entry also keeps a later widget at the
        // same address from inheriting this controller.
        connect(view, &QObject::destroyed, [](const QObject* gone) { delete derived.take(gone); });
    }
    return controller;
}

bool HostViewController::isScreen(const QWidget* view) {
    return view->isWindow() || isPage(view) || kindOf(view) != Kind::plain;
}

ViewController* HostViewController::parentController() const {
    return owningViewController(superview(view()));
}

QList<ViewController*> HostViewController::childControllers() const {
    QList<ViewController*> children;
    collectScreens(view(), children);
    return children + ViewController::childControllers();
}

Kind HostViewController::kind() const {
    return kindOf(view());
}

ViewController* HostViewController::shownChild() const {
    return viewControllerOf(shownPage(view()));
}

QWidgetList HostViewController::bars() const {
    QWidgetList bars;
    if (const auto* mainWindow = qobject_cast<QMainWindow*>(view())) {
        // Asking for menuBar() would give the host one.
        bars.append(qobject_cast<QMenuBar*>(mainWindow->menuWidget()));
        for (QToolBar* toolbar : mainWindow->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            bars.append(toolbar);
    } else if (const auto* tabs = qobject_cast<QTabWidget*>(view())) {
        bars.append(tabs->tabBar());
    }
    // Drops the null left by a missing menu bar or a menu widget of another class, and a floating
    // toolbar, which is a window although still a child of the main window.
    bars.removeIf([](const QWidget* bar) { return !bar || !bar->isVisible() || bar->isWindow(); });
    return bars;
}

QWidgetList HostViewController::navigationItemViews() const {
    const auto* mainWindow = qobject_cast<QMainWindow*>(view());
    QWidget* top = mainWindow ? mainWindow->menuWidget() : nullptr;
    // A menu widget that is no navigation bar counts as a single item itself.
    return !top || barKind(top) == BarKind::navigationBar ? customViews(top) : QWidgetList{top};
}

// Compares windows, so a page gives the same answer as the window around it. If several dialogs
// lie over that window, the last one in the order of windowsOf() wins.
ViewController* HostViewController::presentedViewController() const {
    const QWidget* latest = nullptr;
    for (const QWidget* window : windowsOf(sceneOf(view())))
        if (presenterOf(window) == view()->window())
            latest = window;
    return viewControllerOf(latest);
}

// Null for a page inside a dialog, since presenterOf() accepts only the dialog's window itself.
ViewController* HostViewController::presentingViewController() const {
    return viewControllerOf(presenterOf(view()));
}

// Qt has no presentation styles: a dialog that leaves none of its presenter in sight is as good as full screen.
ViewController::PresentationStyle HostViewController::presentationStyle() const {
    const QWidget* presenter = presenterOf(view());
    // Over a presenter of 800x600, a dialog of 400x300 is a sheet, and one of 820x620 placed at
    // -10,-10 is full screen.
    const bool fillsScreen = !presenter || frameIn(view(), presenter).contains(presenter->rect());
    return fillsScreen ? PresentationStyle::fullScreen : PresentationStyle::sheet;
}

bool HostViewController::isHostingController() const {
    // A scroll area is judged by the layout of its content, not by its own; without content the
    // base class decides.
    const auto* scrollView = qobject_cast<QScrollArea*>(view());
    const QWidget* content = scrollView ? scrollView->widget() : view();
    return (content && content->layout()) || ViewController::isHostingController();
}

} // namespace kestrelon

/*
 * Plays a host application that opens, reshapes and destroys its windows and widgets at random.
 * Each act() makes one change: it opens a window, reports or withdraws a Flutter element, or hands
 * a randomly picked window or widget to a table of possible changes. Both lists hold QPointers, so
 * whatever a change deletes, directly or along with its parent, turns null there and is dropped at
 * the start of the next act(). The choices are drawn from one Dice, so adding or reordering a roll
 * changes what a given seed does.
 */
#include "stress/RestlessHost.h"

#include "harness/HostApp.h"
#include "platform/host/Screen.h"

#include <kestrelon/FlutterElementStore.h>
#include <kestrelon/KestrelonAnchoredView.h>

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>

namespace kestrelon::test {
namespace {

// Shared by widgets, dialog buttons and Flutter elements, so a name can move to another element,
// appear twice or vanish while a nudge points at it.
const QStringList anchors{"primaryButton", "statsTitle", "nearbyTitle", "stats", "forecast"};

// The way hosts empty a page. It takes the SDK's cards along.
void clearLayout(QLayout* layout) {
    // takeAt(0) returns null once the layout is empty, which ends the loop, as does a null layout.
    // An item without a widget, such as a spacer, deletes nothing but itself.
    while (const std::unique_ptr<QLayoutItem> item{layout ? layout->takeAt(0) : nullptr})
        delete item->widget();
}

// The way hosts empty a window. It takes the overlay along.
void deleteChildren(const QWidget& window) {
    // Only direct children are listed: a deeper one dies with its parent and would otherwise be
    // deleted a second time.
    qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

} // namespace

RestlessHost::RestlessHost(Dice dice) : dice_(std::move(dice)) {
    openWindow();
}

RestlessHost::~RestlessHost() {
    // The store is shared by the whole process, so an element reported here would otherwise
    // outlast the host.
    FlutterElementStore::shared().deactivate();
    for (const auto& window : windows_)
        delete window;
}

void RestlessHost::act() {
    // Purging comes first because the picks below are dereferenced. Without it, a window deleted
    // by an earlier change would be picked as a null pointer.
    windows_.removeAll(nullptr);
    widgets_.removeAll(nullptr);
    if (windows_.isEmpty() || (windows_.size() < 3 && dice_.oneIn(20)))
        openWindow();
    else if (dice_.oneIn(30))
        reportFlutterElements();
    else if (widgets_.isEmpty() || dice_.oneIn(2))
        changeWindow(*dice_.pick(windows_));
    else
        changeWidget(*dice_.pick(widgets_));
}

QWidget* RestlessHost::frontWindow() {
    // Popups and modal dialogs come first because they take the input from the windows behind
    // them. The last candidate is picked even when an earlier one wins, so each call uses up a
    // roll. It may be null if its window went after the last act(), hence the check.
    for (QWidget* window : {QApplication::activePopupWidget(), QApplication::activeModalWidget(),
                            QApplication::activeWindow(), dice_.pick(windows_).data()})
        if (window && window->isVisible())
            return window;
    return nullptr;
}

void RestlessHost::openWindow() {
    auto* app = new HostApp;
    // In a narrow window their overflow menus would wait for a choice in an event loop of their own.
    app->menuBar()->clear();
    app->toolBar->clear();
    app->titleLabel->setObjectName("statsTitle");
    app->nameField->setObjectName("stats");
    app->rows[3]->setObjectName("nearbyTitle");
    auto* forecast = new QLabel("Sunny");
    auto* anchor = kestrelonView(forecast, "forecast", [] {});
    app->homeLayout->insertWidget(1, anchor);
    windows_ << app;
    // Leaf controls and the containers around them are listed side by side, so deleting a
    // container also nulls the entries of what it held.
    widgets_ << QList<QPointer<QWidget>>{app->titleLabel, app->nameField, app->primaryButton, app->rows[3],
                                         app->scrollArea, app->homePage,  app->tabs,          app->firstPage,
                                         forecast,        anchor};
}

void RestlessHost::openDialog(QWidget& window) {
    auto* dialog = new QDialog(&window);
    auto* button = new QPushButton("OK");
    button->setObjectName(dice_.pick(anchors));
    (new QVBoxLayout(dialog))->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, while exec() would keep act() waiting in an event loop of its own.
    // Closing or accepting the dialog then deletes it, and the entry of its button turns null.
    dialog->open();
    widgets_ << button;
}

void RestlessHost::changeWindow(QWidget& window) {
    // Child is deduced from the function pointer, which is why the lambdas passed in carry a unary
    // plus. If the window has no such child, nothing happens. For the tabs, a value from 0 to 999
    // selects the second tab when it divides by 4, and the first one otherwise.
    const auto withChild = [&]<class Child>(void (*change)(Child&, int)) {
        if (Child* child = dice_.pick(window.findChildren<Child*>()))
            change(*child, dice_.below(1000));
    };
    // Some entries delete the window, so nothing may use the reference once play() returns.
    // Changing a window flag hides the window, hence the show() after it.
    dice_.play({
        {8,
         [&] {
             // While the fixed size set by the next entry is in force this has no effect; the
             // entry after that lifts the limits again.
             window.resize(dice_.pick<QSize>({{390, 844}, {844, 390}, {1024, 768}, {320, 480}}));
         }},
        {2, [&] { window.setFixedSize(1 + dice_.below(200), 1 + dice_.below(200)); }},
        {4, [&] { window.setMinimumSize(0, 0), window.setMaximumSize(4000, 4000); }},
        {8, [&] { window.showNormal(), window.activateWindow(); }},
        {1, [&] { window.hide(); }},
        {1, [&] { window.showMinimized(); }},
        {1, [&] { window.close(); }},
        {1, [&] { window.setWindowFlag(Qt::WindowStaysOnTopHint, dice_.oneIn(2)), window.show(); }},
        {1, [&] { window.setStyleSheet(dice_.oneIn(2) ? "* { padding: 3px; background: teal }" : ""); }},
        {1, [&] { window.setPalette(QPalette(dice_.oneIn(2) ? Qt::black : Qt::white)); }},
        {1,
         [&] {
             simulateSafeAreaInsets(&window, {0, dice_.below(60), 0, dice_.below(40)});
         }},
        {4, [&] { withChild(+[](QScrollBar& bar, int value) { bar.setValue(value); }); }},
        {3, [&] { withChild(+[](QTabWidget& tabs, int value) { tabs.setCurrentIndex(value % 4 == 0); }); }},
        {4, [&] { withChild(+[](QDialog& dialog, int) { dialog.close(); }); }},
        {1, [&] { openDialog(window); }},
        {1, [&] { deleteChildren(window); }},
        {2, [&] { delete &window; }},
        {1, [&] { window.deleteLater(); }},
    });
}

void RestlessHost::changeWidget(QWidget& widget) {
    // Only buttons move, and only into a box layout. The target must be neither the button nor a
    // widget inside it, since that would make a widget its own ancestor. The target is
    // dereferenced unchecked, which relies on act() having purged the list just before.
    const auto moveTo = [&](QWidget* parent) {
        if (qobject_cast<QBoxLayout*>(parent->layout()) && parent != &widget && !widget.isAncestorOf(parent) &&
            !qobject_cast<QTabWidget*>(widget.parentWidget()) && qobject_cast<QAbstractButton*>(&widget))
            parent->layout()->addWidget(&widget);
    };
    // As with windows, the widget may be gone when play() returns.
    dice_.play({
        {3, [&] { widget.hide(); }},
        {6, [&] { widget.show(); }},
        {3, [&] { widget.setObjectName(dice_.pick(anchors)); }},
        {3, [&] { widget.setMinimumHeight(dice_.below(120)); }},
        {2, [&] { widget.setFocus(); }},
        {1, [&] { widget.setEnabled(!dice_.oneIn(3)); }},
        {4, [&] { moveTo(dice_.pick(widgets_)); }},
        {1, [&] { clearLayout(qobject_cast<QBoxLayout*>(widget.layout())); }},
        {2, [&] { delete &widget; }},
        {1, [&] { widget.deleteLater(); }},
    });
}

void RestlessHost::reportFlutterElements() {
    // Half of the reports withdraw the elements; the others place a single one, 200 by 40, at a
    // height from 0 to 899, perhaps under a name that a widget bears too.
    if (dice_.oneIn(2))
        return FlutterElementStore::shared().deactivate();
    FlutterElementStore::shared().update(
        {{{"identifier", dice_.pick(anchors)}, {"x", 20}, {"y", dice_.below(900)}, {"width", 200}, {"height", 40}}});
}

} // namespace kestrelon::test

/*
 * Builds an ordinary main window with two tabs and plays mouse input into it. The constructor
 * assembles the tool bar and the tabs, whose pages the two make functions fill while they store
 * pointers to the widgets, and shows the window last, so a test starts with the queues at rest.
 * The click and drag helpers map a point of a view to its top-level window and send the event to
 * that window's handle, which leaves the choice of the receiver to Qt. The window must have been
 * shown before, or it may have no handle.
 */
#include "harness/HostApp.h"

#include "harness/Harness.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace kestrelon::test {
namespace {

// The layout makes the page the parent of the content. The page itself has no parent until the
// caller puts it into a tab or a stack.
QWidget* pageAround(const QString& name, QWidget* content) {
    auto* page = named<QWidget>(name);
    (new QVBoxLayout(page))->addWidget(content);
    return page;
}

} // namespace

HostApp::HostApp(QSize size) {
    // Keeps the menu bar inside the window, also on desktops that would show it elsewhere.
    menuBar()->setNativeMenuBar(false);
    menuBar()->addMenu("File")->addAction("Quit");
    toolBar = named<QToolBar>("toolBar");
    toolBar->addAction("Search");
    addToolBar(toolBar);

    tabs = named<QTabWidget>("tabs");
    tabs->addTab(makeHomePage(), "Home");
    tabs->addTab(makeSettingsPage(), "Settings");
    setCentralWidget(tabs);

    resize(size);
    showAndActivate(*this);
}

QWidget* HostApp::makeHomePage() {
    titleLabel = named<QLabel>("titleLabel", "Welcome");
    primaryButton = named<QPushButton>("primaryButton", "Get started");
    connect(primaryButton, &QPushButton::clicked, this, [this] { ++primaryClicks; });
    nameField = named<QLineEdit>("nameField");

    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    for (int index = 0; index < 30; ++index) {
        rows << named<QPushButton>(QString("row%1").arg(index), QString("Row %1").arg(index));
        // 30 rows of 44 make 1320 without spacing, more than the default window height of 844, so
        // the list has to scroll.
        rows.last()->setFixedHeight(44);
        listLayout->addWidget(rows.last());
    }
    scrollArea = named<QScrollArea>("scrollArea");
    // The list follows the width of the viewport, while the fixed heights of its rows keep it
    // taller than the area.
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(list);

    homePage = named<QWidget>("homePage");
    homeLayout = new QVBoxLayout(homePage);
    for (QWidget* widget : QWidgetList{titleLabel, primaryButton, nameField, scrollArea})
        homeLayout->addWidget(widget);
    return homePage;
}

QWidget* HostApp::makeSettingsPage() {
    firstButton = named<QPushButton>("firstButton", "First");
    secondButton = named<QPushButton>("secondButton", "Second");
    firstPage = pageAround("firstPage", firstButton);
    secondPage = pageAround("secondPage", secondButton);
    pages = named<QStackedWidget>("pages");
    // The page added first is the current one, so secondPage starts hidden.
    pages->addWidget(firstPage);
    pages->addWidget(secondPage);
    settingsPage = pageAround("settingsPage", pages);
    return settingsPage;
}

QDialog* HostApp::openDialog() {
    auto* dialog = named<QDialog>("dialog", this);
    (new QVBoxLayout(dialog))->addWidget(named<QPushButton>("dialogButton", "OK"));
    // Has to be set before the dialog is shown. Unlike exec(), show() returns at once, so the test
    // goes on while the dialog blocks the window.
    dialog->setModal(true);
    dialog->resize(200, 120);
    showAndActivate(*dialog);
    return dialog;
}

void showAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    // Activation arrives as an event some time after the request.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
}

void clickThroughWindow(QWidget& view) {
    clickThroughWindow(view, view.rect().center());
}

void clickThroughWindow(QWidget& view, QPoint point) {
    QTest::mouseClick(view.window()->windowHandle(), Qt::LeftButton, {}, view.mapTo(view.window(), point));
    settle();
}

void dragThroughWindow(QWidget& view, QPoint from, QPoint to) {
    constexpr int steps = 8;
    QWindow* window = view.window()->windowHandle();
    const QPoint start = view.mapTo(view.window(), from);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Multiplies before it divides, so rounding does not add up over the steps. A drag from x = 10
    // to x = 50 moves by 40 * step / 8, that is to 15, 20 and so on, and the last step lands
    // exactly on 50, where the button is released.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + (to - from) * step / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + to - from);
    settle();
}

} // namespace kestrelon::test

/*
 * Checks that declaring a widget with `kestrelonView` does not move or resize it, whatever
 * container holds it. `finalFrame` builds a fresh window for each run, and the first test compares
 * the frame of an undeclared label with those of labels declared before and after the window is
 * shown. The second test covers a page on a tab that is not open yet.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "platform/host/Views.h"

#include <kestrelon/KestrelonAnchoredView.h>

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>

namespace kestrelon::test {
namespace {

using Place = void (*)(QMainWindow& window, QWidget* content);

template <class Container>
Container* centre(QMainWindow& window) {
    // The window takes ownership, so the container and its content go when the window does.
    auto* container = new Container;
    window.setCentralWidget(container);
    return container;
}

const std::pair<const char*, Place> places[] = {
    {"central widget", [](QMainWindow& window, QWidget* content) { window.setCentralWidget(content); }},
    {"dock",
     [](QMainWindow& window, QWidget* content) {
         auto* dock = new QDockWidget;
         dock->setWidget(content);
         window.addDockWidget(Qt::LeftDockWidgetArea, dock);
     }},
    {"splitter",
     [](QMainWindow& window, QWidget* content) {
         auto* splitter = centre<QSplitter>(window);
         splitter->addWidget(content);
         // A second widget shares the space, so a wrong size or position in the splitter can show
         // up.
         splitter->addWidget(new QLabel("Second"));
     }},
    {"scroll area",
     [](QMainWindow& window, QWidget* content) {
         auto* area = centre<QScrollArea>(window);
         // Lets the label follow the viewport; otherwise enlarging the window would not resize it.
         area->setWidgetResizable(true);
         area->setWidget(content);
     }},
    {"tab", [](QMainWindow& window, QWidget* content) { centre<QTabWidget>(window)->addTab(content, "First"); }}};

// Where a label ends up once its window has been shown and then enlarged.
QRect finalFrame(Place place, bool isDeclaredBeforeShowing, bool isDeclaredAfterShowing) {
    QMainWindow window;
    auto* content = new QLabel("Forecast");
    place(window, content);
    if (isDeclaredBeforeShowing)
        kestrelonView(content, "forecast");
    window.resize(300, 200);
    showAndActivate(window);
    if (isDeclaredAfterShowing)
        kestrelonView(content, "forecast");
    settle();
    // Resized only after things have settled, so the frame also shows whether the label still
    // follows its container later on.
    window.resize(500, 400);
    settle();
    // A hidden label gives an empty rectangle, which differs from the frame of a visible one.
    return content->isVisible() ? frameInWindow(content) : QRect();
}

TEST(AnchorPlacement, AWidgetKeepsItsPlaceInAnyContainer) {
    for (const auto& [name, place] : places) {
        const QRect undeclared = finalFrame(place, false, false);
        EXPECT_EQ(finalFrame(place, true, false), undeclared) << name;
        EXPECT_EQ(finalFrame(place, false, true), undeclared) << name;
    }
}

TEST(AnchorPlacement, APageThatIsNotShownWaitsForItsTab) {
    QTabWidget tabs;
    auto* page = new QLabel("Forecast");
    tabs.addTab(new QLabel("Today"), "First");
    tabs.addTab(page, "Second");
    showAndActivate(tabs);

    // Declared while its tab is closed, so the anchor must stay hidden and not appear over the
    // first page.
    const QWidget* anchor = kestrelonView(page, "forecast");
    settle();
    EXPECT_FALSE(anchor->isVisible());
    tabs.setCurrentIndex(1);
    EXPECT_TRUE(page->isVisible());
}

} // namespace
} // namespace kestrelon::test

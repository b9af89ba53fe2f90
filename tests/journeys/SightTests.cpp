// What the user brings into sight by scrolling or by opening a splitter's pane shows at once, and counts as seen only
// then; what the host raises stays raised as it asked.

#include "Journey.h"

#include "platform/host/Overlay.h"
#include "platform/host/Views.h"

#include <QDialog>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

constexpr char pinTitle[] = "Pinned here";
constexpr char appearedTitle[] = "It appeared";
// Two frames of the display.
constexpr Seconds twoFrames = 33ms;

// A column of buttons in a scroll area, the main window's centre; "target" is far below the fold.
std::unique_ptr<QWidget> makeScrolledWindow() {
    auto window = std::make_unique<QMainWindow>();
    auto* area = named<QScrollArea>("area");
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    for (int row = 0; row < 40; ++row)
        column->addWidget(
            named<QPushButton>(row == 32 ? "target" : QString("row%1").arg(row), QString("Row %1").arg(row)));
    area->setWidget(content);
    window->setCentralWidget(area);
    window->resize(360, 420);
    return window;
}

// A dialog whose grid holds a splitter; its second pane, which holds "target", is closed.
std::unique_ptr<QWidget> makeSplitDialog() {
    auto dialog = std::make_unique<QDialog>();
    auto* grid = new QGridLayout(dialog.get());
    grid->addWidget(new QLabel("Panes"), 0, 0);
    auto* splitter = named<QSplitter>("splitter");
    splitter->addWidget(named<QLabel>("left", "Left pane"));
    auto* pane = named<QWidget>("pane");
    auto* column = new QVBoxLayout(pane);
    column->addWidget(named<QPushButton>("target", "Target"));
    column->addStretch();
    splitter->addWidget(pane);
    grid->addWidget(splitter, 1, 0);
    grid->setRowStretch(1, 1);
    dialog->resize(420, 480);
    return dialog;
}

// A main window with a button in its centre and two docks tabbed together, "files" and "outline".
std::unique_ptr<QMainWindow> makeTabbedDocks() {
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(named<QPushButton>("target", "Target"));
    QDockWidget* first = nullptr;
    for (const QString name : {"files", "outline"}) {
        auto* dock = named<QDockWidget>(name, name, window.get());
        dock->setWidget(new QLabel(name + " of the project"));
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        if (first)
            window->tabifyDockWidget(first, dock);
        else
            first = dock;
    }
    window->resize(520, 360);
    return window;
}

// The title of the docks' selected tab, and whether the dock of that title is the one that shows.
QString selectedDock(const QMainWindow& window) {
    for (const QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
            continue;
        const QString title = bar->tabText(bar->currentIndex());
        const auto* dock = window.findChild<QDockWidget*>(title);
        return dock && !dock->visibleRegion().isEmpty() ? title : title + " (hidden)";
    }
    return "no tabs";
}

QScrollArea* areaOf(QWidget& window) {
    return window.findChild<QScrollArea*>("area");
}

QSplitter* splitterOf(QWidget& window) {
    return window.findChild<QSplitter*>("splitter");
}

constexpr char cardTitle[] = "Card here";

class Sight : public Journey {
protected:
    // A pin, a tooltip or a card at "target", and a banner that the target's appearing triggers, which may come again
    // each time the target has gone.
    static void startAnchoredAndTrigger(SdkFixture& sdk, const QString& kind) {
        const QJsonObject anchored = kind == "pin" ? step(pinTitle, openPin("target"), {buttonJson("Got it")})
                                     : kind == "tooltip"
                                         ? step(pinTitle, markedTooltip("target"), {buttonJson("Got it")})
                                         : step(cardTitle, cardJson("target"), {buttonJson("Got it")});
        const QJsonObject trigger{
            {"type", "element_appeared"}, {"data", QJsonObject{{"selector", "target"}}}, {"conditions", QJsonArray()}};
        const QJsonValue again = json(R"({"stopShowingIfCompleted": false, "stopShowingIfDismissed": false,
                                          "cooldownLimits": [], "conditions": []})");
        const QJsonObject banner = nudgeJson(
            {step(appearedTitle, bannerJson("bottom"), {buttonJson("OK")})},
            {{"variantId", 2}, {"flagKey", "appeared"}, {"triggerConfig", trigger}, {"lifecycleConfig", again}});
        sdk.serve({nudgeJson({anchored}), banner}, {{"theme", themeJson()}});
        sdk.boot();
    }

    // The variants that the integration was told were viewed.
    static QList<qint64> viewed(const SdkFixture& sdk) {
        QList<qint64> variants;
        for (const SdkFixture::Event& event : sdk.events("[Lumivo] Nudge Viewed"))
            variants.append(event.properties["variant_id"].toLongLong());
        std::ranges::sort(variants);
        return variants;
    }
};

// Each way is tried alone, with nothing else happening: the only events are those of the scrolling or the splitter.
TEST_F(Sight, WhatTheUserBringsIntoViewOrOutOfItIsSeenWithinTwoFrames) {
    const auto scrollByWheel = [](QWidget& window, int distance) {
        const QRect viewport = frameInWindow(areaOf(window)->viewport());
        const QWidget* target = window.findChild<QWidget*>("target");
        // At the viewport's corner, clear of the nudges.
        for (int notch = 0; notch < 40 && (distance < 0 || !viewport.contains(frameInWindow(target))); ++notch)
            ViewProbe(window).wheel(viewport.topLeft() + QPoint(20, 10), distance);
    };
    const auto dragHandleTo = [](QWidget& window, int x) {
        // Near its top, clear of the pin.
        QSplitterHandle* handle = splitterOf(window)->handle(1);
        const QPoint top(handle->width() / 2, 4);
        dragThroughWindow(*handle, top, {handle->mapFrom(&window, QPoint(x, 0)).x(), top.y()});
    };
    const auto pageDown = [](QWidget& window) {
        areaOf(window)->setFocus();
        for (int page = 0; page < 3; ++page)
            ViewProbe(window).pressKey(Qt::Key_PageDown);
    };
    const auto pageUp = [](QWidget& window) {
        for (int page = 0; page < 6; ++page)
            ViewProbe(window).pressKey(Qt::Key_PageUp);
    };
    const auto openPane = [](QWidget& window) { splitterOf(window)->setSizes({200, 200}); };
    const auto closePane = [](QWidget& window) { splitterOf(window)->setSizes({400, 0}); };
    const struct {
        const char* name;
        const char* kind;
        std::unique_ptr<QWidget> (*make)();
        std::function<void(QWidget&)> bringIntoView;
        std::function<void(QWidget&)> takeOutOfView;
    } cases[] = {
        {"wheel", "pin", makeScrolledWindow, [&](QWidget& window) { scrollByWheel(window, 120); },
         [&](QWidget& window) { scrollByWheel(window, -120); }},
        {"keys", "pin", makeScrolledWindow, pageDown, pageUp},
        {"ensureWidgetVisible", "pin", makeScrolledWindow,
         [](QWidget& window) { areaOf(window)->ensureWidgetVisible(window.findChild<QWidget*>("target")); },
         [](QWidget& window) { areaOf(window)->ensureWidgetVisible(window.findChild<QWidget*>("row0")); }},
        {"splitter handle dragged", "pin", makeSplitDialog, [&](QWidget& window) { dragHandleTo(window, 200); },
         [&](QWidget& window) { dragHandleTo(window, window.width() - 12); }},
        {"setSizes", "pin", makeSplitDialog, openPane, closePane},
        {"tooltip scrolled by keys", "tooltip", makeScrolledWindow, pageDown, pageUp},
        {"card in a pane opened by setSizes", "card", makeSplitDialog, openPane, closePane},
    };
    for (const auto& [name, kind, make, bringIntoView, takeOutOfView] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> window = make();
        if (splitterOf(*window))
            closePane(*window);
        showAndActivate(*window);
        const ViewProbe in(*window);
        SdkFixture sdk;
        startAnchoredAndTrigger(sdk, kind);
        const QString shown = QString(kind) == "tooltip" ? marker : QString(kind) == "pin" ? pinTitle : cardTitle;
        // Long after every retry of the positioning.
        advanceClock(20s);
        ASSERT_FALSE(in.has(shown));
        ASSERT_TRUE(viewed(sdk).isEmpty());

        bringIntoView(*window);
        advanceClock(twoFrames);
        EXPECT_TRUE(in.has(shown));
        EXPECT_TRUE(in.has(appearedTitle));
        EXPECT_EQ(viewed(sdk), (QList<qint64>{1, 2}));
        in.savePng(QString("sight-%1").arg(name).replace(' ', '-'));
        // What the nudges do in turn moves nothing that would be reported again.
        advanceClock(1s);
        const qsizetype reports = loggedMessages().count("View Hierarchy Changed");
        EXPECT_GT(reports, 0);
        advanceClock(1s);
        EXPECT_EQ(loggedMessages().count("View Hierarchy Changed"), reports);
        in.click("OK");
        advanceClock(1s);
        EXPECT_FALSE(in.has(appearedTitle));

        // The element has to go before it triggers again, so the banner comes back only if the engine heard it go.
        takeOutOfView(*window);
        advanceClock(twoFrames);
        // A card goes with the host's content; what is drawn over the window hides.
        if (QString(kind) != "card") {
            EXPECT_FALSE(in.has(shown));
        }
        bringIntoView(*window);
        advanceClock(twoFrames);
        EXPECT_TRUE(in.has(shown));
        EXPECT_TRUE(in.has(appearedTitle));
        EXPECT_EQ(viewed(sdk), (QList<qint64>{1, 2, 2}));
    }
}

// A host's "show panel" action raises the dock, which selects its tab, whatever of ours is in the window.
TEST_F(Sight, RaisingATabbedDockSelectsItsTabWhileAPinOrTheDebugButtonIsUp) {
    const auto raise = [](QMainWindow& window, const QString& name) {
        window.findChild<QDockWidget*>(name)->raise();
        settle();
        return selectedDock(window);
    };
    const struct {
        const char* name;
        QJsonArray nudges;
        QJsonObject extras;
    } cases[] = {
        {"a pin", {nudgeJson({step(pinTitle, openPin("target"), {buttonJson("Got it")})})}, {{"theme", themeJson()}}},
        {"the debug button", {}, {{"isTestUser", true}}},
    };
    for (const auto& [name, nudges, extras] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QMainWindow> window = makeTabbedDocks();
        showAndActivate(*window);
        const ViewProbe in(*window);
        // What Qt does by itself.
        ASSERT_EQ(raise(*window, "files"), "files");
        ASSERT_EQ(raise(*window, "outline"), "outline");

        SdkFixture sdk(nudges, extras);
        sdk.boot();
        advanceClock(1s);
        ASSERT_TRUE(in.has(nudges.isEmpty() ? "Debug menu" : pinTitle));
        EXPECT_EQ(raise(*window, "files"), "files");
        in.savePng(QString("sight-dock-raised-under-%1").arg(name).replace(' ', '-'));
        EXPECT_EQ(raise(*window, "outline"), "outline");
        EXPECT_EQ(raise(*window, "outline"), "outline");
        EXPECT_EQ(raise(*window, "files"), "files");
        // Still in front of the host's widgets.
        const QPoint ours = in.frame(nudges.isEmpty() ? "Debug menu" : pinTitle).center().toPoint();
        EXPECT_TRUE(isInOverlay(window->childAt(ours)));
    }
}

} // namespace
} // namespace kestrelon::test

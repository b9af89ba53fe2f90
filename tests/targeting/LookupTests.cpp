/*
 * Checks the ways by which a widget of the host is found: by the name it carries, by a path of
 * class names and child positions, and through the elements that Flutter reports; the last test
 * runs anchor actions by name. pathOf() writes a path and viewForPath() resolves it, so the two
 * are tested against each other. Failed paths are told apart by what was logged as well as by the
 * null result. The Flutter tests share one store for the whole process and reset it after
 * themselves.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "platform/host/HostEvents.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/ViewController.h"
#include "platform/host/Views.h"
#include "targeting/AnchorActionRegistry.h"
#include "targeting/AnchorTargetUIView.h"
#include "targeting/ElementSelectorService.h"
#include "targeting/TargetLookup.h"

#include <kestrelon/FlutterElementStore.h>

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <thread>

#include "NavigationBar.h"

namespace kestrelon::test {
namespace {

using ElementSelectorService::viewForPath;

constexpr auto invalidPathLine = "Element path is no longer valid for current screen state";

QString pathOf(const QWidget* view) {
    const QWidget* parent = superview(view);
    return parent ? ElementSelectorService::childPath(pathOf(parent), view, subviews(parent).indexOf(view))
                  : QString(typeName(view));
}

// The width goes in as an int and the other three as doubles, since the store has to take either
// kind of number.
QVariantMap element(const QString& identifier, const QRectF& frame) {
    return {{"identifier", identifier},
            {"x", frame.x()},
            {"y", frame.y()},
            {"width", int(frame.width())},
            {"height", frame.height()}};
}

TEST(Lookup, FindsTheFirstCarrierInTheHostsVisibleWindows) {
    HostApp host;
    EXPECT_EQ(findTargetView("secondButton"), host.secondButton) << "Hidden views are found too";
    EXPECT_EQ(findTargetView(""), nullptr);
    EXPECT_EQ(findTargetView("primarybutton"), nullptr);

    auto* anchor = new AnchorTargetUIView("promo", host.titleLabel);
    EXPECT_EQ(findTargetView("promo"), anchor);
    host.titleLabel->setObjectName("promo");
    EXPECT_EQ(findTargetView("promo"), host.titleLabel);

    // Views in this layer are not found, although the layer is attached to the host's window.
    PassThroughView layer;
    layer.addSubview(new AnchorTargetUIView("ours"));
    layer.attachTo(&host);
    EXPECT_EQ(findTargetView("ours"), nullptr);

    EXPECT_EQ(topMostViewController(viewControllerOf(&host))->view(), host.homePage);
    QDialog* dialog = host.openDialog();
    EXPECT_EQ(activeWindow(), &host) << "Not the key window";
    EXPECT_EQ(topMostViewController(viewControllerOf(&host))->view(), dialog);
    EXPECT_NE(findTargetView("dialogButton"), nullptr);
    dialog->hide();
    EXPECT_EQ(findTargetView("dialogButton"), nullptr);

    // With no visible window left there is nothing to resolve a path against, so the lookup gives
    // null without the line about an invalid path.
    host.hide();
    EXPECT_EQ(activeWindow(), nullptr);
    EXPECT_EQ(viewForPath("primaryButton"), nullptr);
    EXPECT_FALSE(wasLogged(invalidPathLine));
}

// Its buttons come before the central widget, and a name that a widget carries keeps finding that widget.
TEST(Lookup, FindsAToolBarButtonByItsActionsNameWhereNoWidgetCarriesTheName) {
    QMainWindow window;
    QToolBar* toolBar = window.addToolBar("Tools");
    QAction* save = toolBar->addAction("Save");
    save->setObjectName("save");
    toolBar->addAction("Unnamed");
    toolBar->addAction("Print")->setObjectName("print");
    auto* print = new QLabel("Print preview");
    print->setObjectName("print");
    window.setCentralWidget(print);
    window.show();

    EXPECT_EQ(findTargetView("save"), toolBar->widgetForAction(save));
    EXPECT_EQ(findTargetView("print"), print);
    EXPECT_EQ(findTargetView(""), nullptr);
    toolBar->widgetForAction(save)->setObjectName("saveButton");
    EXPECT_EQ(findTargetView("saveButton"), toolBar->widgetForAction(save));
    EXPECT_EQ(findTargetView("save"), nullptr) << "A button that has a name of its own goes by that";
}

TEST(ViewPaths, ResolveBackToEveryVisibleWidgetAndToNoOther) {
    HostApp host;
    // Taken before the layer and a later label join the window; neither may shift the positions in
    // a path that is already written down.
    const QString pathBefore = pathOf(host.primaryButton);
    PassThroughView layer;
    layer.addSubview(new QLabel("overlay"));
    layer.attachTo(&host);
    (new QLabel("added after the overlay", &host))->show();
    EXPECT_EQ(viewForPath(pathBefore), host.primaryButton);

    host.openDialog();
    for (const int tab : {0, 1}) {
        host.tabs->setCurrentIndex(tab);
        settle();
        int resolved = 0;
        for (QWidget* view : host.findChildren<QWidget*>() + QWidgetList{&host}) {
            if (isDescendant(view, &layer))
                continue;
            // Only a widget that is visible and reaches into its window's area can be resolved;
            // for the others their own path must give null, not a neighbour.
            const bool shows = view->isVisible() && frameInWindow(view).intersects(view->window()->rect());
            EXPECT_EQ(viewForPath(pathOf(view)), shows ? view : nullptr) << pathOf(view).toStdString();
            resolved += shows;
        }
        EXPECT_GT(resolved, 10);
    }
}

TEST(ViewPaths, FollowTheSelectorGrammar) {
    QWidget window;
    auto *hidden = new QLabel("a", &window), *label = new QLabel("b", &window), *named = new QLabel("c", &window);
    hidden->hide();
    named->setObjectName("x|QWidget > QLabel[1]");
    showAndActivate(window);

    // The hidden label keeps position 0, so [1] is the second one. A prefix such as "Home|" does
    // not stop the path from resolving, but a widget whose name is the whole selector comes first,
    // as in the last row.
    const std::pair<const char*, QWidget*> valid[] = {{"QWidget", &window},
                                                      {"QWidget > QLabel[1]", label},
                                                      {"Home|QWidget > QLabel[1]", label},
                                                      {"|Home|QWidget > QLabel[1]", label},
                                                      {"x|QWidget > QLabel[1]", named}};
    for (const auto& [selector, view] : valid)
        EXPECT_EQ(viewForPath(selector), view) << selector;
    EXPECT_FALSE(wasLogged(invalidPathLine));

    // Well-formed selectors fail here too: QLabel[0] is hidden, and QFrame[1] names only the base
    // class of the label there. An index must be plain digits, so "+1" and "01" are refused, and
    // numbers at or past the 64-bit limit must not wrap round to a valid one.
    const QStringList invalid{"",
                              "|",
                              " > ",
                              "QWidget > ",
                              "|QWidget",
                              "QWidget|",
                              "a|b|QWidget",
                              "QWidget[0]", //
                              "QWidget > QLabel",
                              "QWidget > QLabel[0]",
                              "QWidget > QFrame[1]",
                              "QWidget > QLabel[",
                              "QWidget > QLabel]1[",
                              "QWidget > QLabel[+1]",
                              "QWidget > QLabel[01]",
                              "QWidget > QLabel[-1]",
                              "QWidget > QLabel[9223372036854775807]",
                              "QWidget > QLabel[99999999999999999999]",
                              "QWidget > QLabel[1] > QLabel[0]"};
    for (const QString& selector : invalid)
        EXPECT_EQ(viewForPath(selector), nullptr) << selector.toStdString();
    EXPECT_EQ(loggedMessages().count(invalidPathLine), invalid.size());

    setAlpha(label, 0);
    EXPECT_EQ(viewForPath("QWidget > QLabel[1]"), nullptr);
}

TEST(ViewPaths, ThroughANavigationBarNeedNoIndexes) {
    QWidget window;
    auto* bar = new UIKitNavigationBar(&window);
    auto *hidden = new QLabel("a", bar), *title = new QLabel("b", bar);
    hidden->hide();
    showAndActivate(window);

    // Without an index the visible label is taken and the hidden "a" passed over. An index that is
    // out of range gives null, but not the line about an invalid path.
    EXPECT_EQ(viewForPath("QWidget > UIKitNavigationBar > QLabel"), title);
    EXPECT_EQ(viewForPath("QWidget > UIKitNavigationBar > QLabel[7]"), nullptr);
    EXPECT_EQ(loggedMessages().count("Navigation element - checking similar path: true"), 2);
    EXPECT_FALSE(wasLogged(invalidPathLine));
    EXPECT_EQ(viewForPath("QWidget > UIKitNavigationBar > QFrame"), nullptr);
    EXPECT_TRUE(wasLogged("Navigation element - checking similar path: false"));
}

// Positions follow the order in which the children came, whatever the host restacks once the window shows and however
// many widgets come and go meanwhile; one that comes later goes last.
TEST(ViewPaths, KeepTheirPositionsWhileTheHostRestacksAndThousandsOfWidgetsComeAndGo) {
    hostEvents();
    QWidget window;
    window.resize(200, 200);
    QWidgetList labels;
    for (int index = 0; index < 4; ++index)
        (labels << new QLabel(QString::number(index), &window)).last()->setGeometry(0, 40 * index, 100, 30);
    showAndActivate(window);
    const auto pathsOf = [](const QWidgetList& views) {
        QStringList paths;
        for (const QWidget* view : views)
            paths << pathOf(view);
        return paths;
    };
    const QStringList paths = pathsOf(labels);
    EXPECT_EQ(paths.last(), "QWidget > QLabel[3]");

    // In Qt raise() and lower() reorder the parent's list of children, so a position read from
    // that list would now differ from the one in the stored path.
    labels[0]->raise();
    labels[3]->lower();
    for (int round = 0; round < 4; ++round) {
        auto* crowd = new QWidget(&window);
        for (int index = 0; index < 3000; ++index)
            new QWidget(crowd);
        labels[round]->raise();
        delete crowd;
    }
    labels[1]->stackUnder(labels[0]);
    EXPECT_EQ(pathsOf(labels), paths);
    for (qsizetype index = 0; index < labels.size(); ++index)
        EXPECT_EQ(viewForPath(paths[index]), labels[index]) << paths[index].toStdString();

    // Removal closes the gap: labels 2 and 3 move up to positions 1 and 2. The new label takes
    // position 3 even though lower() put it at the bottom before it was shown.
    delete labels.takeAt(1);
    auto* later = new QLabel("later", &window);
    later->setGeometry(100, 0, 100, 30);
    later->lower();
    later->show();
    EXPECT_EQ(pathsOf(labels << later), QStringList({"QWidget > QLabel[0]", "QWidget > QLabel[1]",
                                                     "QWidget > QLabel[2]", "QWidget > QLabel[3]"}));
}

// Qt restacks while a window is built, as a main window raises its centre when docks are tabbed. Paths follow that,
// as they always have, but no restacking once the window has shown, even one before any path was asked for.
TEST(ViewPaths, FollowTheStackingThatTheWindowWasBuiltWithAndNoLaterOne) {
    hostEvents();
    QWidget window;
    window.resize(200, 200);
    auto* first = new QLabel("first", &window);
    auto* second = new QLabel("second", &window);
    second->setGeometry(0, 50, 100, 30);
    // Before the window shows, this counts: the order becomes second, first. The raise after
    // showing would reverse it, and paths must ignore that.
    first->raise();
    showAndActivate(window);
    second->raise();
    EXPECT_EQ(pathOf(second), "QWidget > QLabel[0]");
    EXPECT_EQ(viewForPath("QWidget > QLabel[1]"), first);
}

// The store outlives the test, and the handlers may capture its local variables, so they are taken
// off before the next test runs.
struct FlutterTest : testing::Test {
    ~FlutterTest() override {
        store.deactivate();
        store.triggerTapHandler = nullptr;
        store.onElementsUpdated = nullptr;
    }

    FlutterElementStore& store = FlutterElementStore::shared();
};

TEST_F(FlutterTest, KeepsWellFormedElementsAndFindsTheSmallestAtAPoint) {
    const auto spoiled = [](const QString& key, const QVariant& value) {
        QVariantMap map = element("bad", {0, 0, 1, 1});
        map[key] = value;
        return map;
    };
    int updates = 0;
    store.onElementsUpdated = [&] { ++updates; };
    // Of two elements with the same identifier the later replaces the earlier, which is why (0, 0)
    // gives "screen" and not the small first "buy". The four spoiled ones are dropped without
    // spoiling the rest, and the batch makes a single update.
    store.update({element("screen", {0, 0, 400, 800}), element("buy", {0, 0, 5, 5}), element("buy", {10, 10, 100, 40}),
                  spoiled("height", {}), spoiled("x", "0"), spoiled("y", qQNaN()), spoiled("identifier", 7)});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(store.find("buy"), QRectF(10, 10, 100, 40));
    EXPECT_EQ(store.findElement({0, 0}), "screen");
    // A frame holds its left edge but not its right one: x = 110 is 10 + 100 and lies outside
    // "buy", and x = 400 lies outside "screen".
    EXPECT_EQ(store.findElement({10, 10}), "buy");
    EXPECT_EQ(store.findElement({110, 20}), "screen");
    EXPECT_EQ(store.findElement({400, 20}), std::nullopt);

    EXPECT_FALSE(store.triggerTap("buy"));
    // The store wants a known element before the handler's word counts: this one would accept
    // "unknown", yet that tap fails. For "screen" it is the handler that says no.
    store.triggerTapHandler = [](const QString& identifier) { return identifier != "screen"; };
    EXPECT_TRUE(store.triggerTap("buy"));
    EXPECT_FALSE(store.triggerTap("screen"));
    EXPECT_FALSE(store.triggerTap("unknown"));

    store.clear();
    EXPECT_TRUE(store.isActive());
    EXPECT_FALSE(store.find("buy"));
}

TEST_F(FlutterTest, HasOnePlaceholderForEachElementWhileItLasts) {
    HostApp host;
    const QWidgetList hostViews = subviews(&host);
    store.update({element("buy", {10, 100, 100, 40})});
    // The QPointer turns null when the widget is deleted, so it shows both that an update moves
    // the same placeholder and that an empty one destroys it.
    const QPointer placeholder = findTargetView("buy");
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(frameInWindow(placeholder), QRect(10, 100, 100, 40));

    store.update({element("buy", {10, 200, 100, 40})});
    EXPECT_EQ(findTargetView("buy"), placeholder);
    EXPECT_EQ(placeholder->y(), 200);
    EXPECT_EQ(subviews(&host), hostViews);

    store.update({});
    EXPECT_FALSE(placeholder);
    EXPECT_EQ(findTargetView("buy"), nullptr);
}

TEST(AnchorActions, RunOnTheMainThreadAndMayUnregisterThemselves) {
    AnchorActionRegistry registry;
    std::vector<std::thread::id> runs;
    registry.register_("buy", [] { FAIL() << "This one was replaced"; });
    registry.register_("buy", [&] {
        runs.push_back(std::this_thread::get_id());
        // The action removes its own entry while it is running, so the registry must keep the
        // callable alive until it returns.
        if (runs.size() == 2)
            registry.unregister("buy");
    });
    // join() blocks the main thread, so trigger() has to return before the action runs, and the
    // action then waits for settle(). A trigger() that waited for the action would never end here.
    std::thread([&] { EXPECT_TRUE(registry.trigger("buy")); }).join();
    settle();
    EXPECT_TRUE(registry.trigger("buy"));
    EXPECT_EQ(runs, std::vector(2, std::this_thread::get_id()));
    EXPECT_FALSE(registry.trigger("buy"));
}

} // namespace
} // namespace kestrelon::test

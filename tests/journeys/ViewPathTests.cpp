// A view path that the dashboard took names the same widget for as long as it lives, and in the next run of the app,
// however the host restacks its widgets in between.

#include "Journey.h"

#include "harness/LoopbackServer.h"
#include "platform/BuildSettings.h"
#include "platform/host/Views.h"
#include "targeting/ElementSelectorService.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kestrelon::test {
namespace {

constexpr char camera[] = "Capture Screen";
constexpr char uploadPath[] = "/a/upload-mobile-screenshot/";

// A main window as an editor lays it out: a tool bar, a central form of several controls, two docks that share one
// area as tabs, and a status bar. Each of the host's own widgets has a name, so that two builds can be compared.
std::unique_ptr<QMainWindow> makeWorkbench() {
    auto window = std::make_unique<QMainWindow>();
    auto* tools = named<QToolBar>("tools");
    tools->addAction("Run");
    window->addToolBar(tools);

    auto* editor = named<QWidget>("editor");
    auto* form = new QVBoxLayout(editor);
    form->addWidget(named<QLabel>("caption", "Untitled"));
    form->addWidget(named<QLineEdit>("search"));
    form->addWidget(named<QPlainTextEdit>("text"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(named<QPushButton>("build", "Build"));
    buttons->addWidget(named<QPushButton>("clean", "Clean"));
    form->addLayout(buttons);
    window->setCentralWidget(editor);

    QDockWidget* first = nullptr;
    for (const QString name : {"files", "outline"}) {
        auto* dock = named<QDockWidget>(name, name, window.get());
        auto* content = named<QWidget>(name + "Content");
        auto* column = new QVBoxLayout(content);
        column->addWidget(named<QPushButton>(name + "Open", "Open"));
        column->addWidget(named<QLabel>(name + "Count", "3 items"));
        column->addStretch();
        dock->setWidget(content);
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        if (first)
            window->tabifyDockWidget(first, dock);
        else
            first = dock;
    }
    window->statusBar()->showMessage("Ready");
    window->resize(720, 480);
    return window;
}

// Switches the docks' tab the way the user does, with a click on it.
void clickDockTab(QMainWindow& window, const QString& title) {
    for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        for (int tab = 0; bar->isVisible() && tab < bar->count(); ++tab) {
            if (bar->tabText(tab) == title) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                settle();
                return;
            }
        }
    }
    ADD_FAILURE() << "No tab " << title.toStdString();
}

// Whether a capture made now would list the view.
bool shows(const QWidget* view) {
    return view && view->isVisible() && frameInWindow(view).intersects(view->window()->rect());
}

// The paths that the dashboard captures of the workbench when it has just shown, each with the name of its widget. Its
// numbers are Qt's stacking as the window was built, in which a main window puts a tabbed dock's bar after the docks.
const QList<std::pair<QString, QString>> workbenchPaths = {
    {"QMainWindow", ""},
    {"QMainWindow > QToolBar[0]", "tools"},
    {"QMainWindow > QToolBar[0] > QToolButton[1]", ""},
    {"QMainWindow > QDockWidget[2]", "outline"},
    {"QMainWindow > QDockWidget[2] > QDockWidgetTitleButton[0]", "qt_dockwidget_floatbutton"},
    {"QMainWindow > QDockWidget[2] > QDockWidgetTitleButton[1]", "qt_dockwidget_closebutton"},
    {"QMainWindow > QDockWidget[2] > QWidget[2]", "outlineContent"},
    {"QMainWindow > QDockWidget[2] > QWidget[2] > QPushButton[0]", "outlineOpen"},
    {"QMainWindow > QDockWidget[2] > QWidget[2] > QLabel[1]", "outlineCount"},
    {"QMainWindow > QTabBar[3]", ""},
    {"QMainWindow > QWidget[4]", "editor"},
    {"QMainWindow > QWidget[4] > QLabel[0]", "caption"},
    {"QMainWindow > QWidget[4] > QLineEdit[1]", "search"},
    {"QMainWindow > QWidget[4] > QPlainTextEdit[2]", "text"},
    {"QMainWindow > QWidget[4] > QPlainTextEdit[2] > QWidget[0]", "qt_scrollarea_viewport"},
    {"QMainWindow > QWidget[4] > QPushButton[3]", "build"},
    {"QMainWindow > QWidget[4] > QPushButton[4]", "clean"},
    {"QMainWindow > QStatusBar[5]", ""},
    {"QMainWindow > QStatusBar[5] > QSizeGrip[0]", ""},
};

struct CapturedPath {
    QString path;
    QPointer<QWidget> view;
};

class ViewPaths : public Journey {
protected:
    ViewPaths() {
        buildSettings().trustedOrigins = {dashboard.origin()};
        dashboard.respond(uploadPath, {});
        sdk.boot();
    }

    // Toasts belong to the process, so none may be left for the next test.
    ~ViewPaths() override { advanceClock(5s); }

    // What the selector uploads of the window, with the view that each path names at once.
    QList<CapturedPath> capture(QWidget& window) {
        QUrl link("ksn-app://qv/element-selector");
        link.setQuery(QUrlQuery{{"uuid", QString("capture-%1").arg(++captures_)}, {"origin", dashboard.origin()}});
        EXPECT_TRUE(sdk.engagement->handleUrl(link));
        settle();
        const ViewProbe in(window);
        in.click(camera);
        advanceClock(3s);
        EXPECT_TRUE(waitUntil([&] { return dashboard.requests(uploadPath).size() == captures_; }));
        advanceClock(5s);

        QList<CapturedPath> captured;
        const auto requests = dashboard.requests(uploadPath);
        if (requests.isEmpty())
            return captured;
        for (const QJsonValue& element : json(requests.last().form["elements"].content).toArray()) {
            const QString path = element["viewPathIdentifier"].toString();
            captured.append({path, ElementSelectorService::viewForPath(path)});
            EXPECT_TRUE(captured.last().view) << path.toStdString();
        }
        EXPECT_TRUE(!captured.isEmpty() && captured.first().view == &window);
        return captured;
    }

    // The captured paths that no longer lead to their view, or that lead somewhere although it does not show.
    static QStringList lost(const QList<CapturedPath>& captured) {
        QStringList paths;
        for (const auto& [path, view] : captured)
            if (ElementSelectorService::viewForPath(path) != (shows(view) ? view.get() : nullptr))
                paths.append(path);
        return paths;
    }

    static QStringList pathsOf(const QList<CapturedPath>& captured) {
        QStringList paths;
        for (const CapturedPath& each : captured)
            paths.append(each.path);
        return paths;
    }

    static QList<std::pair<QString, QString>> namesOf(const QList<CapturedPath>& captured) {
        QList<std::pair<QString, QString>> named;
        for (const auto& [path, view] : captured)
            named.append({path, view ? view->objectName() : "deleted"});
        return named;
    }

    LoopbackServer dashboard;

private:
    qsizetype captures_ = 0;
};

TEST_F(ViewPaths, StayWhileTheHostRaisesLowersAndSwitchesTabbedDocksAndInItsNextRun) {
    auto workbench = makeWorkbench();
    showAndActivate(*workbench);
    const QList<CapturedPath> before = capture(*workbench);
    ViewProbe(*workbench).savePng("view-paths-workbench");
    // Paths of the window as built follow the stacking that Qt gave it then, so those that the dashboard already holds
    // still name their widgets.
    ASSERT_EQ(namesOf(before), workbenchPaths);

    // Each step leaves the paths captured before it, and those captured after the first switch, as they were.
    const auto* editor = workbench->centralWidget();
    QList<CapturedPath> switched;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"switch to the other dock", [&] { clickDockTab(*workbench, "files"); }},
        {"raise a control", [&] { editor->findChild<QWidget*>("caption")->raise(); }},
        {"lower a control", [&] { editor->findChild<QWidget*>("build")->lower(); }},
        {"lower the central widget", [&] { workbench->centralWidget()->lower(); }},
        {"raise the hidden dock", [&] { workbench->findChild<QWidget*>("outline")->raise(); }},
        {"switch back", [&] { clickDockTab(*workbench, "outline"); }},
        {"switch again", [&] { clickDockTab(*workbench, "files"); }},
    };
    for (const auto& [name, restack] : steps) {
        restack();
        settle();
        for (const QList<CapturedPath>& captured : {before, switched}) {
            const QStringList paths = lost(captured);
            EXPECT_TRUE(paths.isEmpty()) << name << ": " << paths.size() << " of " << captured.size()
                                         << " captured paths stop resolving, such as " << paths.value(0).toStdString();
        }
        if (switched.isEmpty())
            switched = capture(*workbench);
    }
    EXPECT_EQ(pathsOf(capture(*workbench)), pathsOf(switched));
    clickDockTab(*workbench, "outline");
    EXPECT_EQ(pathsOf(capture(*workbench)), pathsOf(before));

    EXPECT_TRUE(passesInNewProcess("ViewPaths.DISABLED_NameTheSameWidgetsInTheNextRun"));
}

// The next run builds the same window, and its user restacks it otherwise before the paths are looked up.
TEST_F(ViewPaths, DISABLED_NameTheSameWidgetsInTheNextRun) {
    auto workbench = makeWorkbench();
    showAndActivate(*workbench);
    clickDockTab(*workbench, "files");
    workbench->findChild<QWidget*>("clean")->lower();
    clickDockTab(*workbench, "outline");
    for (const auto& [path, name] : workbenchPaths) {
        const QWidget* view = ElementSelectorService::viewForPath(path);
        EXPECT_EQ(view ? view->objectName() : "none", name) << path.toStdString();
    }
    EXPECT_EQ(namesOf(capture(*workbench)), workbenchPaths);
}

} // namespace
} // namespace kestrelon::test

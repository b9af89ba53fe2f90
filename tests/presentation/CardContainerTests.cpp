// A card joins its target wherever the host keeps it, and leaves every host as it found it.

#include "CardFixtures.h"
#include "PresentationTest.h"
#include "harness/HostApp.h"

#include "platform/host/Containers.h"
#include "platform/host/HostEvents.h"
#include "platform/host/Overlay.h"
#include "platform/host/StandInBox.h"
#include "platform/host/Views.h"
#include "targeting/ElementSelectorService.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDockWidget>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QWizard>

namespace kestrelon::test {
namespace {

QWidget* column(const QWidgetList& views) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* view : views)
        layout->addWidget(view);
    return page;
}

// One way for a host to hold the widget named "target", in a window of its own.
struct Holding {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    // A page, or a container's content, with a column of its own takes the card into it, before or after its content.
    bool takesCardInside = false;
    // A target narrower than a card can be: its cell widens to the card's width.
    bool isNarrow = false;
    // Some hosts are too small for the card until they grow.
    QSize size{520, 460};
    // Nothing around the target can make room for the card, which lies over the window beside it instead.
    bool isLaidOver = false;
    // The target's place has room on one side only, where the card goes for either position.
    std::optional<bool> isAlwaysBelow;
};

std::unique_ptr<QWidget> inMainWindow(QWidget* central) {
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->setNativeMenuBar(false);
    window->menuBar()->addMenu("File");
    window->addToolBar("Tools")->addAction("Open");
    window->setCentralWidget(central);
    return window;
}

const Holding holdings[]{
    {"box",
     [] {
         return std::unique_ptr<QWidget>(column(
             {new QLabel("Above"), named<QPushButton>("target", "Target"), new QLineEdit, new QPushButton("Below")}));
     }},
    {"nested-box",
     [] {
         auto* row = new QHBoxLayout;
         row->addWidget(new QLineEdit);
         row->addWidget(named<QLineEdit>("target"), 2);
         row->addWidget(new QPushButton("Go"));
         auto window = std::make_unique<QWidget>();
         auto* outer = new QVBoxLayout(window.get());
         outer->addWidget(new QLabel("Search"));
         outer->addLayout(row);
         outer->addStretch();
         return window;
     }},
    {"row-in-a-group",
     [] {
         auto* group = new QGroupBox("Horizontal layout");
         auto* row = new QHBoxLayout(group);
         for (int index = 1; index <= 4; ++index)
             row->addWidget(named<QPushButton>(index == 2 ? "target" : "", QString("Button %1").arg(index)));
         return std::unique_ptr<QWidget>(column({group, new QPlainTextEdit, new QPushButton("OK")}));
     }},
    {"grid",
     [] {
         auto window = std::make_unique<QWidget>();
         auto* grid = new QGridLayout(window.get());
         grid->addWidget(new QLabel("Name"), 0, 0);
         grid->addWidget(new QLineEdit, 0, 1, 1, 2);
         grid->addWidget(new QLabel("Size"), 1, 0);
         grid->addWidget(named<QPushButton>("target", "Target"), 1, 1, 1, 2, Qt::AlignRight);
         grid->addWidget(new QLabel("Kind"), 2, 0);
         grid->addWidget(new QLineEdit, 2, 1);
         grid->addWidget(new QPushButton("Find"), 2, 2);
         grid->setRowStretch(3, 1);
         return window;
     }},
    // As a dialog that scrolls has it: the card pushes its target, or itself, out of the part that shows.
    {"grid-in-a-scroll-area",
     [] {
         auto* group = new QGroupBox("Grid layout");
         auto* grid = new QGridLayout(group);
         for (int row = 0; row < 3; ++row) {
             grid->addWidget(new QLabel(QString("Line %1:").arg(row + 1)), row, 0);
             grid->addWidget(row == 1 ? named<QLineEdit>("target") : new QLineEdit, row, 1);
         }
         grid->addWidget(new QPlainTextEdit, 0, 2, 3, 1);
         grid->setColumnStretch(1, 10);
         grid->setColumnStretch(2, 20);
         auto* editor = new QPlainTextEdit;
         editor->setMinimumHeight(300);
         auto* area = new QScrollArea;
         area->setFrameShape(QFrame::NoFrame);
         area->setWidgetResizable(true);
         area->setWidget(column({editor, group, new QPushButton("OK")}));
         return std::unique_ptr<QWidget>(column({area}));
     },
     false, true},
    {"narrow-grid-column",
     [] {
         auto window = std::make_unique<QWidget>();
         auto* grid = new QGridLayout(window.get());
         grid->addWidget(named<QLabel>("target", "Line 1:"), 0, 0);
         grid->addWidget(new QLineEdit, 0, 1);
         grid->addWidget(new QLabel("Line 2:"), 1, 0);
         grid->addWidget(new QLineEdit, 1, 1);
         grid->addWidget(new QPlainTextEdit, 0, 2, 3, 1);
         grid->setColumnStretch(1, 10);
         grid->setColumnStretch(2, 20);
         return window;
     },
     false, true},
    {"form",
     [] {
         auto window = std::make_unique<QWidget>();
         auto* form = new QFormLayout(window.get());
         form->addRow("Name", new QLineEdit);
         form->addRow("Target", named<QLineEdit>("target"));
         form->addRow("Email", new QLineEdit);
         return window;
     }},
    {"central-widget", [] { return inMainWindow(named<QPlainTextEdit>("target")); }},
    {"central-column",
     [] {
         QWidget* central = column({new QLabel("Notes"), new QPlainTextEdit});
         central->setObjectName("target");
         return inMainWindow(central);
     },
     true},
    // Each handle is named after its pane, and a host may hold on to it.
    {"splitter",
     [] {
         auto* splitter = new QSplitter;
         splitter->addWidget(named<QListWidget>("files"));
         splitter->addWidget(named<QPlainTextEdit>("target"));
         splitter->addWidget(named<QListWidget>("outline"));
         splitter->setSizes({100, 200, 90});
         return inMainWindow(splitter);
     }},
    // Too small for the card: the panes share less room while it shows, and get their own sizes back.
    {"vertical-splitter",
     [] {
         auto* splitter = new QSplitter(Qt::Vertical);
         splitter->addWidget(new QListWidget);
         splitter->addWidget(named<QPlainTextEdit>("target"));
         splitter->addWidget(new QListWidget);
         return std::unique_ptr<QWidget>(column({splitter}));
     },
     false,
     false,
     {360, 380}},
    {"two-docks-in-one-area",
     [] {
         auto window = inMainWindow(new QPlainTextEdit);
         auto* main = static_cast<QMainWindow*>(window.get());
         auto* upper = new QDockWidget("Files");
         upper->setWidget(column({new QListWidget, named<QLineEdit>("target")}));
         auto* lower = new QDockWidget("Outline");
         lower->setWidget(new QListWidget);
         main->addDockWidget(Qt::LeftDockWidgetArea, upper);
         main->splitDockWidget(upper, lower, Qt::Vertical);
         return window;
     },
     false,
     false,
     {520, 440}},
    // A minimum size of the host's own that is more than its layout needs, and so is not raised for the card.
    {"explicit-minimum-size",
     [] {
         auto window = std::unique_ptr<QWidget>(column(
             {new QLabel("Name"), named<QLineEdit>("target"), new QPushButton("Apply"), new QPushButton("Close")}));
         window->setMinimumSize(360, 180);
         return window;
     },
     false,
     false,
     {360, 180}},
    {"minimum-size-with-status-bar",
     [] {
         auto window = inMainWindow(column({named<QLineEdit>("target"), new QPushButton("Apply")}));
         static_cast<QMainWindow*>(window.get())->statusBar()->showMessage("Ready");
         window->setMinimumSize(360, 170);
         return window;
     },
     false,
     false,
     {360, 170}},
    {"scroll-area",
     [] {
         auto* area = new QScrollArea;
         QWidgetList rows;
         for (int index = 0; index < 12; ++index)
             rows << new QPushButton(QString("Row %1").arg(index));
         QWidget* content = column(rows);
         content->setObjectName("target");
         area->setWidget(content);
         area->setWidgetResizable(true);
         return std::unique_ptr<QWidget>(column({new QLabel("List"), area}));
     },
     true},
    {"tab-page",
     [] {
         auto* tabs = new QTabWidget;
         QWidget* page = column({new QLabel("General"), new QLineEdit});
         page->setObjectName("target");
         tabs->addTab(page, "General");
         tabs->addTab(column({new QLabel("Other"), new QPushButton("Reset")}), "Other");
         return std::unique_ptr<QWidget>(column({tabs}));
     },
     true},
    {"stacked-page",
     [] {
         auto* pages = new QStackedWidget;
         pages->addWidget(column({new QLabel("Hidden page"), new QLineEdit}));
         QWidget* page = column({new QLabel("Shown page"), new QPushButton("Next")});
         page->setObjectName("target");
         pages->addWidget(page);
         pages->setCurrentWidget(page);
         return std::unique_ptr<QWidget>(column({new QLabel("Steps"), pages}));
     },
     true},
    {"dock-widget",
     [] {
         auto window = inMainWindow(new QPlainTextEdit);
         auto* dock = new QDockWidget("Properties");
         dock->setWidget(column({new QLabel("Colour"), new QLineEdit}));
         dock->widget()->setObjectName("target");
         static_cast<QMainWindow*>(window.get())->addDockWidget(Qt::LeftDockWidgetArea, dock);
         return window;
     },
     true},
    // A bottom dock of a text browser beside a side dock, at the minimum height that the host gave it. The dock's
    // layout raises that minimum for the card, and Qt lowers it again for nobody.
    {"bottom-dock",
     [] {
         auto window = inMainWindow(new QPlainTextEdit);
         auto* main = static_cast<QMainWindow*>(window.get());
         auto* files = new QDockWidget("Files");
         files->setWidget(new QListWidget);
         auto* messages = new QDockWidget("Messages");
         auto* browser = named<QTextBrowser>("target");
         messages->setMinimumHeight(120);
         messages->setWidget(browser);
         main->addDockWidget(Qt::LeftDockWidgetArea, files);
         main->addDockWidget(Qt::BottomDockWidgetArea, messages);
         main->resizeDocks({messages}, {120}, Qt::Vertical);
         return window;
     },
     false,
     false,
     {760, 700}},
    // A status bar of fixed height, with panes of a splitter in it, has no room for a card.
    {"status-bar-splitter",
     [] {
         auto window = inMainWindow(column({new QLabel("Editor"), new QPlainTextEdit}));
         auto* splitter = new QSplitter;
         splitter->addWidget(named<QLabel>("position", "Line 1"));
         splitter->addWidget(named<QLabel>("target", "Ready"));
         splitter->addWidget(named<QLabel>("mode", "Insert"));
         QStatusBar* bar = static_cast<QMainWindow*>(window.get())->statusBar();
         bar->addWidget(splitter, 1);
         bar->setFixedHeight(26);
         return window;
     },
     false,
     false,
     {520, 460},
     true},
    // The tool bar itself, below the menu bar: the window has room for a card below it only.
    {"main-window-tool-bar",
     [] {
         auto window = inMainWindow(column({new QLabel("Notes"), new QPlainTextEdit}));
         window->findChild<QToolBar*>()->setObjectName("target");
         return window;
     },
     false,
     false,
     {520, 460},
     false,
     true},
    // A main window that a column holds, as an editor's panes may be: there is room above its tool bar too.
    {"tool-bar-of-an-inner-main-window",
     [] {
         std::unique_ptr<QWidget> inner = inMainWindow(column({new QLabel("Notes"), new QPlainTextEdit}));
         inner->findChild<QToolBar*>()->setObjectName("target");
         return std::unique_ptr<QWidget>(column({new QLabel("Outline"), inner.release()}));
     }},
    {"mdi-subwindow",
     [] {
         auto* area = new QMdiArea;
         QMdiSubWindow* sub = area->addSubWindow(named<QPlainTextEdit>("target"));
         sub->setGeometry(10, 10, 300, 260);
         return inMainWindow(area);
     }},
    // Placed by hand at the top of a panel that a column holds at the top of the window: the panel makes room above
    // its target, rather than the card going over the host below the target.
    {"by-hand-at-the-top",
     [] {
         auto* panel = new QFrame;
         panel->setMinimumHeight(200);
         auto* target = named<QPushButton>("target", "Target");
         target->setParent(panel);
         target->setGeometry(10, 0, 120, 30);
         return std::unique_ptr<QWidget>(column({panel, new QPlainTextEdit}));
     }},
    // A subwindow too small for the card grows within its area, as the window would.
    {"small-mdi-subwindow",
     [] {
         auto* area = new QMdiArea;
         QMdiSubWindow* sub = area->addSubWindow(column({named<QLineEdit>("target"), new QPushButton("Apply")}));
         sub->setGeometry(10, 10, 260, 110);
         return inMainWindow(area);
     }},
    {"wizard-page",
     [] {
         auto wizard = std::make_unique<QWizard>();
         auto* page = new QWizardPage;
         page->setTitle("Account");
         auto* grid = new QGridLayout(page);
         grid->addWidget(new QLabel("User"), 0, 0);
         grid->addWidget(named<QLineEdit>("target"), 0, 1);
         grid->addWidget(new QLabel("Password"), 1, 0);
         grid->addWidget(new QLineEdit, 1, 1);
         wizard->addPage(page);
         wizard->addPage(new QWizardPage);
         return std::unique_ptr<QWidget>(std::move(wizard));
     }},
    {"wizard-page-itself",
     [] {
         auto wizard = std::make_unique<QWizard>();
         auto* page = named<QWizardPage>("target");
         page->setTitle("Licence");
         auto* layout = new QVBoxLayout(page);
         layout->addWidget(new QLabel("Read the terms."));
         layout->addWidget(new QLineEdit);
         wizard->addPage(page);
         wizard->addPage(new QWizardPage);
         return std::unique_ptr<QWidget>(std::move(wizard));
     },
     true},
};

// The part of the view that its ancestors let show, in its window.
QRect shownFrame(const QWidget* view) {
    QRect shown = frameInWindow(view);
    for (const QWidget* around = view->parentWidget(); around && !around->isWindow(); around = around->parentWidget())
        shown &= frameInWindow(around);
    return shown;
}

// Right to left, Qt lays a splitter's pane one pixel column over the handle that follows it. Where the card lies over a
// handle within the very pane that holds it, the pane was there first, and the user sees no more of the host hidden.
bool isUnderItsOwnPane(const QWidget* view, const QWidget* card) {
    const auto* splitter = qobject_cast<const QSplitter*>(view->parentWidget());
    if (!qobject_cast<const QSplitterHandle*>(view) || !splitter)
        return false;
    const QWidget* pane = card;
    while (pane && pane->parentWidget() != splitter)
        pane = pane->parentWidget();
    return pane && frameInWindow(pane).contains(frameInWindow(card) & shownFrame(view));
}

// What of the host the card lies over while it shows: a widget of the host's, or the frame of an ancestor, such as a
// subwindow's title bar and borders.
QStringList coveredByCard(QWidget* window, const QWidget* card) {
    const QRect frame = frameInWindow(card);
    QStringList covered;
    for (const QWidget* around = card->parentWidget(); around && around != window; around = around->parentWidget())
        if (const QRect inside = around->contentsRect().translated(frameInWindow(around).topLeft());
            !inside.contains(frame))
            covered << "the frame of " + QDebug::toString(around);
    for (const QWidget* view : window->findChildren<QWidget*>()) {
        if (!view->isVisible() || view->isWindow() || isMarkedAsOverlay(view) || view == card ||
            view->isAncestorOf(card) || card->isAncestorOf(view) || tag(view) == nudgeContainerTag)
            continue;
        if (shownFrame(view).intersects(frame) && !isUnderItsOwnPane(view, card))
            covered << QDebug::toString(view) + " at " + QDebug::toString(shownFrame(view));
    }
    return covered;
}

// The handles as objects, with the names that Qt gave them after their panes.
QString splitterHandles(const QSplitter* splitter) {
    QStringList handles;
    for (int index = 0; index < splitter->count(); ++index)
        handles << QDebug::toString(static_cast<QObject*>(splitter->handle(index)));
    return handles.join(", ");
}

QStringList allSplitterHandles(const QWidget* window) {
    QStringList handles;
    for (const QSplitter* splitter : window->findChildren<QSplitter*>())
        handles << splitterHandles(splitter);
    return handles;
}

// Whenever the card is painted, whether all of it shows, as "whole" or "cut".
class PaintedWhole final : public QObject {
public:
    explicit PaintedWhole(QWidget* card) : card_(card) { card->installEventFilter(this); }
    QStringList painted;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == card_ && event->type() == QEvent::Paint && alpha(card_) > 0)
            painted << (shownFrame(card_) == frameInWindow(card_) && card_->height() > 1 ? "whole" : "cut");
        return false;
    }

private:
    QPointer<QWidget> card_;
};

// All that the host could notice of a card that has come and gone: the widgets, their places and frames, their
// visibility, sizes and policies, the cells, stretches, splits and pages, the tab order and the focus.
QStringList hostState(QWidget* window) {
    settle();
    QStringList state{"window " + QDebug::toString(window->size())};
    if (const auto* main = qobject_cast<const QMainWindow*>(window))
        state << "centre " + QDebug::toString(main->centralWidget());
    QWidgetList views = window->findChildren<QWidget*>();
    // Qt's own parts of a scroll view are stacked anew as it pleases. A splitter's handles are the host's to keep.
    const auto isQtsOwn = [window](const QWidget* view) {
        for (; view && view != window; view = view->parentWidget())
            if (view->objectName().endsWith("container"))
                return true;
        return false;
    };
    views.removeIf([&](const QWidget* view) { return isMarkedAsOverlay(view) || view->isWindow() || isQtsOwn(view); });
    for (const QWidget* view : views) {
        state << QString("%1 %2 in %3: %4 %5 %6 policy %7 %8 min %9 max %10 fill %11")
                     .arg(QDebug::toString(view), view->objectName(), QDebug::toString(view->parentWidget()),
                          QDebug::toString(view->isVisible() ? view->geometry() : QRect()),
                          view->isHidden() ? "hidden" : "shown",
                          view->testAttribute(Qt::WA_WState_ExplicitShowHide) ? "explicitly" : "",
                          QDebug::toString(view->sizePolicy()), QString::number(view->sizePolicy().verticalStretch()),
                          QDebug::toString(view->minimumSize()), QDebug::toString(view->maximumSize()))
                     .arg(view->autoFillBackground());
        if (const auto* grid = qobject_cast<QGridLayout*>(view->layout()))
            for (int index = 0; index < grid->count(); ++index) {
                int row = 0, col = 0, rows = 0, cols = 0;
                grid->getItemPosition(index, &row, &col, &rows, &cols);
                state << QString("cell %1 %2,%3 %4x%5 %6")
                             .arg(QDebug::toString(grid->itemAt(index)->widget()))
                             .arg(row)
                             .arg(col)
                             .arg(rows)
                             .arg(cols)
                             .arg(grid->itemAt(index)->alignment());
            }
        if (const auto* box = qobject_cast<QBoxLayout*>(view->layout()))
            for (int index = 0; index < box->count(); ++index)
                state << QString("item %1 stretch %2")
                             .arg(QDebug::toString(box->itemAt(index)->widget()))
                             .arg(box->stretch(index));
        if (const auto* splitter = qobject_cast<const QSplitter*>(view))
            state << "split " + QDebug::toString(splitter->sizes()) + " handles " + splitterHandles(splitter);
        if (const auto* tabs = qobject_cast<const QTabWidget*>(view))
            state << QString("tabs %1 at %2").arg(QDebug::toString(tabs->currentWidget())).arg(tabs->currentIndex());
        if (const auto* pages = qobject_cast<const QStackedWidget*>(view))
            state << QString("pages %1 at %2").arg(QDebug::toString(pages->currentWidget())).arg(pages->currentIndex());
    }
    QStringList order;
    for (QWidget* next = window->nextInFocusChain(); next != window; next = next->nextInFocusChain())
        if (next->focusPolicy() != Qt::NoFocus && !isMarkedAsOverlay(next))
            order << QDebug::toString(next);
    state << "tab order " + order.join(", ") << "focus " + QDebug::toString(window->focusWidget());
    return state;
}

// The lines of `after` that differ from those of `before`, with the lines that they replace.
QStringList changes(const QStringList& before, const QStringList& after) {
    QStringList lines;
    for (qsizetype index = 0; index < std::max(before.size(), after.size()); ++index)
        if (before.value(index) != after.value(index))
            lines << "was " + before.value(index) << "now " + after.value(index);
    return lines;
}

class CardContainers : public PresentationTest {
protected:
    std::unique_ptr<QWidget> open(const Holding& holding, Qt::LayoutDirection direction = Qt::LeftToRight) {
        std::unique_ptr<QWidget> window = holding.make();
        window->setLayoutDirection(direction);
        window->resize(holding.size);
        showAndActivate(*window);
        if (auto* first = window->findChild<QLineEdit*>())
            first->setFocus();
        settle();
        return window;
    }

    void takeDown(const Nudge& nudge) {
        closeStep(nudge);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static qsizetype repositionings() { return loggedMessages().filter("Repositioning Nudge").size(); }

    // As the SDK does, so that a card which disturbed the layout each time would never come to rest.
    Subscription layouts =
        hostEvents().hostingRootDidLayout.connect([this](QWidget*) { manager().repositionAnchoredNudges(); });
};

TEST_F(CardContainers, ACardJoinsItsTargetInEveryContainerAndLeavesNoTrace) {
    const QJsonObject withMargins{{"cardMargin", cardMargin(4, 8, 4, 8)}};
    // Right to left, all of it holds as well, in a host whose every container runs from the right.
    std::vector<std::pair<Qt::LayoutDirection, Holding>> passes;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const Holding& holding : holdings)
            passes.emplace_back(direction, holding);
    for (const auto& [direction, holding] : passes) {
        for (const QString position : {"before", "after", "replace"}) {
            const QString pass = direction == Qt::RightToLeft ? "rtl-" : "";
            SCOPED_TRACE((pass + holding.name + ' ' + position).toStdString());
            const std::unique_ptr<QWidget> window = open(holding, direction);
            auto* target = window->findChild<QWidget*>("target");
            const QStringList before = hostState(window.get());
            const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
            const QRect targetFrame = frameInWindow(target);
            QWidget* targetWindow = target->window();

            const QStringList handles = allSplitterHandles(window.get());

            const Nudge nudge =
                makeNudge(1, {stepJson(cardJson("target", position, position == "after" ? withMargins : QJsonObject()),
                                       {markdownJson("A card beside its target")})});
            manager().render(nudge, 0, NudgeTheme::resolve(theme, std::nullopt, FormFactorType::card), {});
            ASSERT_TRUE(controller(1));
            const PaintedWhole painted(controller(1)->view());
            settle();
            ASSERT_TRUE(isShown(1));
            const QRect card = frameOf(1);
            EXPECT_EQ(windowOf(controller(1)->view()), window.get());
            // Whole, where the user sees it, from the first time that it is drawn, and wide enough for its words.
            EXPECT_EQ(shownFrame(controller(1)->view()), card);
            EXPECT_THAT(painted.painted, testing::Contains("whole"));
            EXPECT_THAT(painted.painted, testing::Not(testing::Contains("cut")));
            EXPECT_GE(card.width(), 160);
            EXPECT_EQ(target->window(), targetWindow);
            // The host's splitters keep their very handles.
            EXPECT_EQ(allSplitterHandles(window.get()), handles);
            if (holding.isLaidOver) {
                // Over the host, inside the window, and clear of its target.
                EXPECT_TRUE(window->rect().contains(card));
                EXPECT_TRUE(target->isHidden() || !card.intersects(frameInWindow(target)));
            } else {
                EXPECT_THAT(coveredByCard(window.get(), controller(1)->view()), testing::IsEmpty());
            }
            // In the target's column, and where the position says.
            EXPECT_LT(card.left(), targetFrame.right());
            EXPECT_GT(card.right(), targetFrame.left());
            if (position == "replace") {
                // A target that arranges its own column keeps its frame, and the card takes the place of its content.
                QWidgetList content = target->layout() ? arrangedSubviews(target->layout()) : QWidgetList();
                content.removeIf([](const QWidget* view) { return tag(view) == nudgeContainerTag; });
                EXPECT_TRUE(target->isHidden() || std::ranges::none_of(content, &QWidget::isVisible));
            } else if (holding.takesCardInside) {
                QWidgetList content = arrangedSubviews(target->layout());
                content.removeIf([](const QWidget* view) { return tag(view) == nudgeContainerTag; });
                EXPECT_TRUE(frameInWindow(target).contains(card));
                if (position == "before")
                    EXPECT_LE(card.bottom(), frameInWindow(content.first()).top());
                else
                    EXPECT_GE(card.top(), frameInWindow(content.last()).bottom());
            } else {
                EXPECT_TRUE(target->isVisible());
                // Give or take the scroll bar that a taller content brings.
                if (!holding.isNarrow) {
                    EXPECT_NEAR(frameInWindow(target).width(), targetFrame.width(),
                                window->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
                }
                // A card laid over the host goes on the target's other side where its own has no room.
                if (holding.isAlwaysBelow)
                    EXPECT_EQ(card.top() > frameInWindow(target).bottom(), *holding.isAlwaysBelow);
                else if (holding.isLaidOver)
                    ;
                else if (position == "before")
                    EXPECT_LE(card.bottom(), frameInWindow(target).top());
                else
                    EXPECT_GE(card.top(), frameInWindow(target).bottom());
            }
            // The host's stacks still show the page that they showed, and know it.
            const auto pagesShown = [](const QStringList& state) {
                return state.filter(QRegularExpression("^(tabs|pages) "));
            };
            EXPECT_EQ(pagesShown(hostState(window.get())), pagesShown(before));
            const qsizetype settled = repositionings();
            manager().updateAllNudgePositions();
            advanceClock(3s);
            EXPECT_EQ(repositionings(), settled + 1);
            // Taking the picture can lay the host out once more (it does for a status bar whose item the card hid), so
            // it comes after the count.
            ViewProbe(*window).savePng(QString("card-%1%2-%3").arg(pass, holding.name, position));

            takeDown(nudge);
            EXPECT_THAT(changes(before, hostState(window.get())), testing::IsEmpty());
            // Nothing of ours, such as the card's shadow, stays behind as a window of the application.
            EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
        }
    }
}

// The path that names the view in its window, as the element selector writes it.
QString viewPath(const QWidget* view) {
    if (view->isWindow())
        return typeName(view);
    const QWidget* parent = view->parentWidget();
    const QWidget* shown = qobject_cast<const StandInBox*>(parent) ? parent : view;
    return ElementSelectorService::childPath(viewPath(shown->parentWidget()), view,
                                             ElementSelectorService::pathSubviews(shown->parentWidget()).indexOf(view));
}

// In a grid, by a view path: the path still names the target while the card stands beside it, and a card that hides
// its target holds on to it when it is drawn again.
TEST_F(CardContainers, AViewPathNamesTheTargetInAGridWhileTheCardIsThere) {
    const std::unique_ptr<QWidget> window = open(holdings[3]);
    auto* target = window->findChild<QWidget*>("target");
    target->setObjectName({});
    const QString path = viewPath(target);
    ASSERT_EQ(ElementSelectorService::viewForPath(path), target);
    const QStringList before = hostState(window.get());

    show(1, cardJson(path, "before"));
    EXPECT_TRUE(isShown(1));
    EXPECT_LE(frameOf(1).bottom(), frameInWindow(target).top());
    EXPECT_EQ(viewPath(target), path);
    EXPECT_EQ(ElementSelectorService::viewForPath(path), target);

    show(1, cardJson(path, "replace"));
    EXPECT_TRUE(isShown(1) && target->isHidden());
    const Nudge nudge = show(1, cardJson(path, "replace"));
    EXPECT_TRUE(isShown(1) && target->isHidden());
    takeDown(nudge);
    EXPECT_THAT(changes(before, hostState(window.get())), testing::IsEmpty());
}

// A card that pushes the target that its path names out of the part of a scroll view that shows keeps its target,
// and shows itself there; when it goes the host scrolls back to where it was, unless the user has scrolled meanwhile.
TEST_F(CardContainers, ACardByAPathKeepsATargetThatItPushesOutOfSight) {
    for (const bool isScrolledByUser : {false, true}) {
        SCOPED_TRACE(isScrolledByUser ? "scrolled by the user" : "left alone");
        const Holding* scrolling =
            std::ranges::find(holdings, std::string_view("grid-in-a-scroll-area"), &Holding::name);
        const std::unique_ptr<QWidget> window = open(*scrolling);
        auto* target = window->findChild<QWidget*>("target");
        target->setObjectName({});
        const QString path = viewPath(target);
        ASSERT_EQ(ElementSelectorService::viewForPath(path), target);
        const QStringList before = hostState(window.get());
        QScrollBar* bar = window->findChild<QScrollArea*>()->verticalScrollBar();

        const Nudge nudge = show(1, cardJson(path, "before"), {markdownJson("A card that needs room")});
        advanceClock(2s);
        ASSERT_TRUE(isShown(1));
        EXPECT_EQ(shownFrame(controller(1)->view()), frameOf(1));
        EXPECT_LE(frameOf(1).bottom(), frameInWindow(target).top());
        EXPECT_GT(bar->value(), 0);
        if (isScrolledByUser) {
            bar->setValue(bar->value() + 20);
            advanceClock(1s);
        }
        const int scrolled = bar->value();
        takeDown(nudge);
        // The content is shorter without the card, which may take the user's scroll position with it.
        if (isScrolledByUser)
            EXPECT_EQ(bar->value(), std::min(scrolled, bar->maximum()));
        else
            EXPECT_THAT(changes(before, hostState(window.get())), testing::IsEmpty());
    }
}

TEST_F(CardContainers, TheHostMayDeleteOrMoveATargetThatACardHolds) {
    for (const bool isDeleted : {true, false}) {
        const std::unique_ptr<QWidget> window = open(holdings[3]);
        auto* grid = static_cast<QGridLayout*>(window->layout());
        const int cells = grid->count();
        const Nudge nudge = show(1, cardJson("target", "after"));
        auto* target = window->findChild<QWidget*>("target");
        if (isDeleted)
            delete target;
        else
            grid->addWidget(target, 4, 0);
        advanceClock(2s);
        takeDown(nudge);
        settle();
        EXPECT_THAT(window->findChildren<StandInBox*>(), testing::IsEmpty());
        EXPECT_EQ(grid->count(), isDeleted ? cells - 1 : cells);
    }
}

// Placed by hand: the card lies over the host, inside the window, on the side of the target that has room for it.
TEST_F(CardContainers, ByHandACardLiesOverTheHostWhereItCanBeClosed) {
    QWidget window;
    window.resize(360, 240);
    auto* panel = new QFrame(&window);
    panel->setGeometry(20, 20, 320, 200);
    auto* top = named<QPushButton>("top", "Top");
    top->setParent(panel);
    top->setGeometry(10, 4, 120, 30);
    auto* bottom = named<QPushButton>("bottom", "Bottom");
    bottom->setParent(panel);
    bottom->setGeometry(10, 160, 120, 30);
    showAndActivate(window);
    const QStringList before = hostState(&window);
    const ViewProbe probe(window);

    const std::tuple<const char*, const char*, bool> cases[]{
        // Target, position, and whether the card lies below the target.
        {"top", "before", true},
        {"top", "after", true},
        {"bottom", "before", false},
        {"bottom", "after", false},
    };
    for (const auto& [anchor, position, isBelow] : cases) {
        SCOPED_TRACE(std::string(anchor) + ' ' + position);
        const QRect target = frameInWindow(window.findChild<QWidget*>(anchor));
        show(1, cardJson(anchor, position), {markdownJson("Laid over the host")});
        const QRect card = frameOf(1);
        EXPECT_TRUE(window.rect().contains(card)) << qPrintable(QDebug::toString(card));
        EXPECT_EQ(isBelow ? card.top() : card.bottom() + 1, isBelow ? target.bottom() + 1 : target.top());
        EXPECT_EQ(card.width(), panel->width());
    }
    probe.savePng("card-by-hand");
    probe.click("Close");
    EXPECT_THAT(engagement.calls, testing::Contains("dismiss 1"));

    const Nudge nudge = show(1, cardJson("bottom", "replace"), {markdownJson("In the place of Bottom")});
    EXPECT_TRUE(bottom->isHidden());
    EXPECT_EQ(frameOf(1).top(), std::min(frameInWindow(bottom).top(), window.height() - frameOf(1).height()));
    takeDown(nudge);
    EXPECT_THAT(changes(before, hostState(&window)), testing::IsEmpty());
}

// A tool bar's layout has no place for a card, so the card lies over the window below the tool bar's widget.
TEST_F(CardContainers, ACardBesideAToolBarsWidgetLiesOverTheWindow) {
    std::unique_ptr<QWidget> window = inMainWindow(new QPlainTextEdit);
    auto* toolBar = window->findChild<QToolBar*>();
    toolBar->addWidget(named<QLineEdit>("target"));
    window->resize(520, 460);
    showAndActivate(*window);
    const QStringList before = hostState(window.get());
    auto* target = window->findChild<QWidget*>("target");

    const Nudge nudge = show(1, cardJson("target", "after"));
    EXPECT_TRUE(isShown(1));
    EXPECT_TRUE(target->isVisible());
    EXPECT_TRUE(window->rect().contains(frameOf(1)));
    EXPECT_EQ(frameOf(1).top(), frameInWindow(target).bottom() + 1);
    takeDown(nudge);
    EXPECT_THAT(changes(before, hostState(window.get())), testing::IsEmpty());
}

// Width, height: a dialog that grew for the card gets its size back, but not over the size that the user gave it.
TEST_F(CardContainers, ADialogGetsItsOwnSizeBackUnlessTheUserResizedIt) {
    enum class Sizing { fixed, fitsContent, grows, resizedByUser };
    const std::pair<Sizing, const char*> cases[]{{Sizing::fixed, "fixed"},
                                                 {Sizing::fitsContent, "fits its content"},
                                                 {Sizing::grows, "grows"},
                                                 {Sizing::resizedByUser, "resized by the user"}};
    for (const auto& [sizing, name] : cases) {
        SCOPED_TRACE(name);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel("Delete the file?"));
        layout->addWidget(named<QPushButton>("target", "Delete"));
        layout->addWidget(new QPushButton("Cancel"));
        if (sizing == Sizing::fixed)
            dialog.setFixedSize(280, 120);
        else if (sizing == Sizing::fitsContent)
            layout->setSizeConstraint(QLayout::SetFixedSize);
        else
            dialog.resize(dialog.minimumSizeHint());
        showAndActivate(dialog);
        const QSize own = dialog.size();

        const Nudge nudge = show(1, cardJson("target", "after", {{"cardHeight", fixedLength(90)}}));
        settle();
        const QSize withCard = dialog.size();
        EXPECT_EQ(withCard.height() > own.height(), sizing != Sizing::fixed) << qPrintable(QDebug::toString(withCard));
        if (sizing == Sizing::resizedByUser) {
            dialog.resize(withCard + QSize(40, 30));
            settle();
        }
        takeDown(nudge);
        settle();
        EXPECT_EQ(dialog.size(), sizing == Sizing::resizedByUser ? withCard + QSize(40, 30) : own);
    }
}

// A card that took room from the neighbouring panes or docks gives it back, but not what the user has moved since. A
// click on a handle or a separator that drags nothing moves nothing.
TEST_F(CardContainers, SharesThatTheUserDraggedStayAsTheUserLeftThem) {
    const auto holding = [](std::string_view name) { return *std::ranges::find(holdings, name, &Holding::name); };
    const auto dockHeights = [](QWidget* window) {
        QList<int> heights;
        for (const QDockWidget* dock : window->findChildren<QDockWidget*>())
            heights << dock->height();
        return heights;
    };
    for (const bool isSplitter : {true, false}) {
        for (const int drag : {12, 0}) {
            SCOPED_TRACE(std::string(isSplitter ? "splitter" : "docks") + (drag ? " dragged" : " clicked"));
            const std::unique_ptr<QWidget> window =
                open(holding(isSplitter ? "vertical-splitter" : "two-docks-in-one-area"));
            auto* splitter = window->findChild<QSplitter*>();
            const auto shares = [&] { return isSplitter ? splitter->sizes() : dockHeights(window.get()); };
            const QList<int> own = shares();
            const Nudge nudge = show(1, cardJson("target", "after"));
            const QList<int> withCard = shares();
            ASSERT_NE(withCard, own);

            // The handle below the card's pane, or the separator between the two docks.
            QPoint handle;
            if (isSplitter) {
                const QWidget* bar = splitter->handle(2);
                handle = bar->mapTo(window.get(), bar->rect().center());
            } else {
                const QList<QDockWidget*> docks = window->findChildren<QDockWidget*>();
                handle = QPoint(docks[0]->geometry().center().x(),
                                (docks[0]->geometry().bottom() + docks[1]->geometry().top()) / 2);
            }
            dragThroughWindow(*window, handle, handle + QPoint(0, drag));
            settle();
            const QList<int> dragged = shares();
            ASSERT_EQ(dragged != withCard, drag != 0);

            takeDown(nudge);
            settle();
            EXPECT_EQ(shares(), drag ? dragged : own);
        }
    }
}

} // namespace
} // namespace kestrelon::test

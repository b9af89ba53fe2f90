/*
 * Asks isOnScreen() about widgets placed in awkward spots of a host window and reads from the log
 * which check refused them. verdict() joins the two, so a test can expect a check by its name. The
 * last tests cover what is drawn over the host: the pulse that highlights a view, and the mask
 * that cuts a hole for a target into a dimming view.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Views.h"
#include "targeting/CutoutMask.h"
#include "targeting/Highlight.h"
#include "targeting/Visibility.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWizard>

namespace kestrelon::test {
namespace {

// "visible", or the check that refused the view.
QString verdict(QWidget* view) {
    // Relies on a refusal being the last message logged: "hasValidSize check failed" becomes
    // "hasValidSize".
    settle();
    return isOnScreen(view) ? "visible" : loggedMessages().last().remove(" check failed");
}

QWidget* labelAt(QWidget* parent, const QRect& frame) {
    auto* label = new QLabel("label", parent);
    label->setGeometry(frame);
    // A child added to a window that already shows stays hidden until it is shown itself.
    label->show();
    return label;
}

template <typename Change>
QWidget* changed(QWidget* view, Change change) {
    change(view);
    return view;
}

// A view of the window's own that lies under one of its bars.
QWidget* labelUnder(HostApp& host, const QWidget* bar) {
    QWidget* label = labelAt(&host, frameInWindow(bar).adjusted(2, 2, -2, -2));
    label->lower();
    return label;
}

TEST(Visibility, EverythingOnTheScreenOfAPlainHostIsVisible) {
    HostApp host;
    PassThroughView layer;
    // This view fills a layer that lies over the window, and it must not count as a cover.
    layer.addSubview(new QWidget, PassThroughView::Sizing::fillsLayer);
    layer.attachTo(&host);
    auto* corner = new QPushButton("Help");
    host.menuBar()->setCornerWidget(corner);
    corner->show();
    for (QWidget* view : QWidgetList{&host, host.menuBar(), corner, host.toolBar, host.tabs, host.tabs->tabBar(),
                                     host.toolBar->widgetForAction(host.toolBar->actions().first()), host.homePage,
                                     host.primaryButton, host.rows[0], host.scrollArea->verticalScrollBar()})
        EXPECT_EQ(verdict(view), "visible") << QDebug::toString(view).toStdString();

    QWizard wizard;
    wizard.addPage(new QWizardPage);
    showAndActivate(wizard);
    EXPECT_EQ(verdict(wizard.button(QWizard::FinishButton)), "visible");
}

TEST(Visibility, TheFirstFailingCheckIsNamed) {
    // Rows with "visible" mark the limits of a check: an opacity of 0.001 still counts as visible
    // where 0 does not, and a plain label over the whole window covers nothing, while a bar does.
    // The table holds plain function pointers, so its lambdas capture nothing and get their host
    // as an argument.
    const std::pair<const char*, QWidget* (*)(HostApp&)> cases[] = {
        {"isBasicallyVisible", [](HostApp& host) -> QWidget* { return host.firstButton; }},
        {"isBasicallyVisible",
         [](HostApp& host) { return changed(host.titleLabel, [&](QWidget*) { setAlpha(host.tabs, 0); }); }},
        {"visible", [](HostApp& host) { return changed(host.titleLabel, [](QWidget* v) { setAlpha(v, 0.001); }); }},
        {"hasValidSize",
         [](HostApp& host) {
             return labelAt(host.homePage, {10, 10, 50, 0});
         }},
        {"isWithinScreenBounds", [](HostApp& host) -> QWidget* { return host.rows.last(); }},
        {"isVisibleInScrollContainers",
         [](HostApp& host) {
             return changed(host.rows[0], [&](QWidget*) { host.scrollArea->verticalScrollBar()->setValue(60); });
         }},
        {"visible",
         [](HostApp& host) {
             return changed(host.rows.last(), [&](QWidget* row) { host.scrollArea->ensureWidgetVisible(row); });
         }},
        {"isNotClippedByParents",
         [](HostApp& host) {
             return labelAt(host.primaryButton, {0, 100, 20, 20});
         }},
        {"isOnActiveTab", [](HostApp& host) { return changed(host.settingsPage, [](QWidget* v) { v->show(); }); }},
        {"visible",
         [](HostApp& host) { return changed(host.titleLabel, [&](QWidget*) { labelAt(&host, host.rect()); }); }},
        {"isViewCoveredByOtherElements", [](HostApp& host) { return labelUnder(host, host.menuBar()); }},
    };
    for (int index = 0; const auto& [expected, arrange] : cases) {
        HostApp host;
        EXPECT_EQ(verdict(arrange(host)), expected) << "case " << index;
        ++index;
    }
    HostApp host;
    removeFromSuperview(host.titleLabel);
    EXPECT_EQ(verdict(host.titleLabel), "findActiveWindow");
    // Without a parent nobody else deletes it.
    delete host.titleLabel;
}

TEST(Visibility, TheFirstBarOverAViewDecides) {
    HostApp host;
    EXPECT_FALSE(isOnScreen(labelUnder(host, host.toolBar)));
    // The label is 4 pixels smaller than the bar in both directions, so the point is its centre in
    // its own coordinates: (390 - 4) / 2 = 193 across and half of its height down.
    EXPECT_TRUE(loggedMessages().contains("View is covered by system UI element: QToolBar at point (193, " +
                                          QString::number((host.toolBar->height() - 4) / 2) +
                                          ") with identifier 'toolBar'"));

    // In front of both bars, so that no hit test finds them.
    QWidget* overBoth = labelAt(&host, {0, 0, 100, host.toolBar->geometry().bottom()});
    EXPECT_FALSE(isOnScreen(overBoth));
    EXPECT_TRUE(wasLogged("View is covered by non-transparent navigation bar with identifier 'unknown'"));
    // The menu bar comes first and is now see-through, which settles the matter: the tool bar at
    // the lower part of the label is not asked. Only when the label lies on the tool bar alone
    // does that one refuse it.
    host.menuBar()->setPalette(QPalette(Qt::transparent, Qt::transparent));
    EXPECT_TRUE(isOnScreen(overBoth));
    overBoth->setGeometry(host.toolBar->geometry());
    EXPECT_FALSE(isOnScreen(overBoth));
    EXPECT_TRUE(wasLogged("View is covered by system bar: QToolBar with identifier 'toolBar'"));
}

TEST(Visibility, AModalDialogIsOnlyLoggedButBlocksItsWindowAndOtherWindowsCover) {
    HostApp host;
    const QRect overButton(host.primaryButton->mapToGlobal(QPoint()), QSize(390, 120));
    QDialog* dialog = host.openDialog();
    dialog->setGeometry(overButton.translated(0, 400));
    // Seen, but out of reach: nothing anchored to it is on the screen until the dialog goes. That is the last check, so
    // every check of what the user sees has passed.
    EXPECT_EQ(verdict(host.primaryButton), "isInUnblockedWindow");
    EXPECT_EQ(verdict(dialog->findChild<QPushButton*>()), "visible");
    EXPECT_FALSE(wasLogged("obscures"));
    // Now the dialog covers the button. That only adds a line to the log, and the verdict still
    // comes from the last check.
    dialog->setGeometry(overButton);
    EXPECT_EQ(verdict(host.primaryButton), "isInUnblockedWindow");
    EXPECT_TRUE(wasLogged("isObscuredByPresentedViewController check failed -- continuing anyway"));
    dialog->hide();
    EXPECT_TRUE(isOnScreen(host.primaryButton));
    delete dialog;

    QWidget palette(&host, Qt::Tool);
    palette.setGeometry(overButton);
    palette.show();
    EXPECT_EQ(verdict(host.primaryButton), "isCoveredByOverlappingWindow");
    EXPECT_TRUE(wasLogged("View covered by overlapping window: QWidget"));
    EXPECT_EQ(verdict(&palette), "visible");
    // A window that is the least bit translucent does not count as a cover.
    palette.setWindowOpacity(0.99);
    EXPECT_EQ(verdict(host.primaryButton), "visible");
}

TEST(Highlight, PulsesOnceOverTheObscuringDialogAndLeavesNoTrace) {
    HostApp host;
    host.setStyleSheet("QWidget { background: silver }");
    QDialog* dialog = host.openDialog();
    dialog->setGeometry(host.geometry());
    const auto colour = [&] { return dialog->grab().toImage().pixelColor(2, 2); };
    const QColor plain = colour();
    const QObjectList children = dialog->children();

    isOnScreen(host.primaryButton, true);
    advanceClock(500ms);
    const QColor peak = colour();
    // A single pulse dims to 70 percent: silver has 192 of green, so about 134 is left. Two laid
    // over each other would leave about 94, which the later comparisons with the peak rule out.
    EXPECT_NEAR(peak.green(), plain.green() * 0.7, 2);
    advanceClock(1s);
    highlightView(dialog);
    advanceClock(1s);
    EXPECT_EQ(colour(), peak);
    advanceClock(1500ms);
    EXPECT_EQ(dialog->children(), children);

    highlightView(dialog);
    advanceClock(500ms);
    EXPECT_EQ(colour(), peak);
    // Both views are deleted in mid-pulse, and the remaining time is run to show that nothing
    // touches them afterwards.
    highlightView(host.titleLabel);
    delete dialog;
    delete host.titleLabel;
    advanceClock(4s);
}

TEST(CutoutMask, LeavesARoundedHoleFourPointsAroundTheTarget) {
    HostApp host;
    QWidget* target = labelAt(host.homePage, {100, 100, 80, 40});
    setCornerRadius(target, 8);
    auto* dimming = new QWidget;
    dimming->setGeometry(-200, -100, 1600, 1600);
    PassThroughView layer;
    layer.addSubview(dimming);
    // The mask is in the coordinates of the dimming view, whose origin is at (-200, -100) in the
    // window, so the target's corner moves by (200, 100).
    const QPointF corner = frameInWindow(target).topLeft() + QPoint(200, 100);
    const auto isDimmed = [&](double x, double y) { return maskedShape(dimming).contains(corner + QPointF(x, y)); };

    applyCutoutMask(dimming, target);
    EXPECT_TRUE(isDimmed(40, 20)) << "Not in a window yet";
    layer.attachTo(&host);
    applyCutoutMask(dimming, target);
    EXPECT_FALSE(isDimmed(-3.5, 20));
    EXPECT_TRUE(isDimmed(-4.5, 20));
    EXPECT_FALSE(isDimmed(40, 43.5));
    EXPECT_TRUE(isDimmed(40, 44.5));
    // The corner shows the radius, 8 + 4 = 12: from the arc's centre (-1, -1) is 12.7 away and
    // stays dimmed, while (0, 0) is 11.3 away and lies in the hole. An unchanged radius of 8 would
    // open both.
    EXPECT_TRUE(isDimmed(-1, -1));
    EXPECT_FALSE(isDimmed(0, 0));
}

} // namespace
} // namespace kestrelon::test

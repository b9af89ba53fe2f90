// What a busy host pays while nudges are up: the host of the host row with a pin and a tooltip's marker on its buttons
// and a card below its grid, through a relayout, a repaint, 20 clicks, 400 mouse moves across the window and 200 keys
// into an editor. The nudges lie on the path of the mouse and beside the buttons that are clicked, not over them.

#include "BootedSdk.h"
#include "BusyWindow.h"
#include "Measuring.h"
#include "Rows.h"
#include "Screenshots.h"
#include "harness/NudgeFixtures.h"
#include "ui/HostingView.h"

#include <kestrelon/KestrelonAnchoredView.h>

#include <QJsonArray>

namespace kestrelon::bench {
namespace {

// A host gives a card room in a grid by declaring its target.
constexpr auto summaryAnchor = "summary";

struct Shown {
    QString key;
    QJsonObject formFactor;
};

QList<Shown> shownNudges() {
    using namespace test;
    return {{"pin", pinJson(BusyWindow::buttonName(12, 10), {{"position", "bottom"}, {"isOpenByDefault", true}})},
            {"tooltip",
             tooltipJson(BusyWindow::buttonName(30, 24), {{"marker", markerJson("icon", {{"icon", "helpCircle"}})}})},
            {"card", cardJson(summaryAnchor)}};
}

// The demo's theme, with these nudges alone.
QJsonObject project() {
    using namespace test;
    QJsonArray nudges;
    qint64 variantId = 2000;
    for (const auto& [key, formFactor] : shownNudges()) {
        nudges.append(nudgeJson({stepJson(formFactor, {markdownJson("Tap here to see your **trails**.")})},
                                {{"variantId", ++variantId},
                                 {"flagKey", key},
                                 {"type", "tour"},
                                 {"triggerConfig", QJsonObject{{"type", "none"}}}}));
    }
    QJsonObject project = demoProject();
    project["nudges"] = nudges;
    return project;
}

struct Host {
    BusyWindow window{[](QWidget* summary) { return kestrelonView(summary, summaryAnchor); }};
    BootedSdk sdk{project()};
};

// Something of ours within a few pixels of the target, such as a pin's bubble below it or a marker beside it.
bool hasNudgeBeside(const QWidget& window, const QString& target) {
    constexpr int reach = 30;
    const auto* view = window.findChild<QWidget*>(target);
    require(view != nullptr, "the target " + target.toStdString());
    const QRect area = QRect(view->mapTo(&window, QPoint()), view->size()).adjusted(-reach, -reach, reach, reach);
    return std::ranges::any_of(window.findChildren<HostingView*>(), [&](const HostingView* nudge) {
        return nudge->isVisible() && area.intersects(QRect(nudge->mapTo(&window, QPoint()), nudge->size()));
    });
}

// As a host shows them.
void showNudges(Host& host) {
    for (const Shown& shown : shownNudges())
        host.sdk->show(shown.key);
    require(demo::waitFor([&] {
                return std::ranges::all_of(shownNudges(), [&](const Shown& shown) {
                    return hasNudgeBeside(host.window, shown.formFactor["anchor"].toString());
                });
            }),
            "a pin, a marker and a card");
    runUntilIdle();
}

// Both main threads use the same core, as in the host row.
Sample roundsIn(const std::shared_ptr<BusyWindow>& window) {
    stayOnOneCore();
    return [window] { return (window->timeOfBusyRound() + window->timeOfBusyRound()) / 2; };
}

Sample withNudges() {
    const auto host = std::make_shared<Host>();
    showNudges(*host);
    const std::shared_ptr<BusyWindow> window(host, &host->window);
    return roundsIn(window);
}

Sample withoutSdk() {
    return roundsIn(std::make_shared<BusyWindow>([](QWidget* summary) { return summary; }));
}

} // namespace

Row hostNudgeRow() {
    return {.name = "host-nudge",
            .budget = 1.1,
            .ours = withNudges,
            .floor = withoutSdk,
            .launches = 10,
            .samplesPerLaunch = 10};
}

} // namespace kestrelon::bench

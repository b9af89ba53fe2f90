// From the engine's call of renderNudge, with the request as JSON text, until the survey is painted over its window.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "Survey.h"
#include "presentation/EngagementWindowManager.h"

namespace kestrelon::bench {
namespace {

constexpr int rendersPerSample = 5;

// Lets the bundle show the survey once, and keeps the request that it made.
constexpr auto recordRequest = R"js({
    const render = nudgeServices.renderNudge;
    nudgeServices.renderNudge = (text) => render(globalThis.request = text);
    engagement.qv.show("%1", 0);
    nudgeServices.renderNudge = render;
})js";

// At once, the dimming included. That it finds no debug tools to hide is not worth a warning here.
void clearScreen(BootedHost& host) {
    logger()->disable();
    host.sdk->windowManager().removeAllNudgeViews();
    logger()->enable(KestrelonLogLevel::warn);
    runUntilIdle();
}

Sample ours() {
    const auto host = std::make_shared<BootedHost>();
    host->sdk->contextManager().evaluate(QString(recordRequest).arg(surveyKey));
    runUntilIdle();
    return [host] {
        return medianOf(rendersPerSample, [&] {
            clearScreen(*host);
            const double time = timeOf([&] {
                host->sdk->contextManager().evaluate("nudgeServices.renderNudge(request)");
                runUntilIdle();
            });
            require(host->showsNudge(), "the survey on screen");
            return time;
        });
    };
}

Sample plain() {
    return [window = std::make_shared<BlankWindow>()] {
        return medianOf(rendersPerSample, [&] {
            qDeleteAll(window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
            runUntilIdle();
            return timeOf([&] {
                showPlainSurvey(*window);
                runUntilIdle();
            });
        });
    };
}

} // namespace

Row renderRow() {
    return {.name = "render", .budget = 1.5, .ours = ours, .floor = plain};
}

} // namespace kestrelon::bench

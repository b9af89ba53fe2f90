// From the engine's call of renderNudge, with the request and its theme as JSON text, until the step is painted over
// its window: the survey of Survey.h, and a step of 50 blocks.

#include "BootedSdk.h"
#include "LongStep.h"
#include "Measuring.h"
#include "Rows.h"
#include "Survey.h"
#include "presentation/EngagementWindowManager.h"

#include <QJsonArray>

namespace kestrelon::bench {
namespace {

constexpr int rendersPerSample = 5;

// Lets the bundle show the nudge once, and keeps the request that it made.
constexpr auto recordRequest = R"js({
    const render = nudgeServices.renderNudge;
    nudgeServices.renderNudge = (text, theme) => render(globalThis.request = text, globalThis.theme = theme);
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

Sample rendersOf(const QJsonObject& project, const QString& key) {
    const auto host = std::make_shared<BootedHost>(project);
    host->sdk->contextManager().evaluate(QString(recordRequest).arg(key));
    runUntilIdle();
    return [host] {
        return medianOf(rendersPerSample, [&] {
            clearScreen(*host);
            const double time = timeOf([&] {
                host->sdk->contextManager().evaluate("nudgeServices.renderNudge(request, theme)");
                runUntilIdle();
            });
            require(host->showsNudge(), "the step on screen");
            return time;
        });
    };
}

Sample plainRendersOf(QWidget* (*show)(QWidget&)) {
    return [window = std::make_shared<BlankWindow>(), show] {
        return medianOf(rendersPerSample, [&] {
            qDeleteAll(window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
            runUntilIdle();
            return timeOf([&] {
                show(*window);
                runUntilIdle();
            });
        });
    };
}

Sample survey() {
    return rendersOf(demoProject(), surveyKey);
}

Sample plainSurvey() {
    return plainRendersOf(showPlainSurvey);
}

Sample longStep() {
    QJsonObject project = demoProject();
    project["nudges"] = project["nudges"].toArray() + longStepNudge();
    return rendersOf(project, longStepKey);
}

Sample plainLongStep() {
    return plainRendersOf(showPlainLongStep);
}

} // namespace

Row renderRow() {
    return {.name = "render", .budget = 1.5, .ours = survey, .floor = plainSurvey};
}

Row render50Row() {
    return {.name = "render-50", .budget = 1.5, .ours = longStep, .floor = plainLongStep};
}

} // namespace kestrelon::bench

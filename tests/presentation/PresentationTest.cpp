/*
 * Runs the real engine and window manager behind an engagement that turns requests into strings.
 * Tests build a nudge from JSON, render it and let the host settle; after that they look at the
 * recorded calls, the controllers or the pixels of the window. The host's own click counter tells
 * whether the overlay lets input through.
 */
#include "PresentationTest.h"

#include "platform/host/Overlay.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Screen.h"
#include "platform/host/Views.h"

#include <QPushButton>

namespace kestrelon::test {

// The engine is declared before the manager, so it exists when the manager is given this object,
// and it is destroyed after it.
RecordedEngagement::RecordedEngagement(OverlayToolFactories tools)
    : engine(std::make_unique<ContextManager>()),
      manager(std::make_unique<EngagementWindowManager>(*this, std::move(tools))) {
    engine->start({{"key"}}, {});
}

void RecordedEngagement::dismissNudge(const Nudge& nudge) {
    calls << QString("dismiss %1").arg(nudge.variantId);
    manager->clearFrameRoutedCard(nudge);
}

void RecordedEngagement::closeNudge(const Nudge& nudge) {
    calls << QString("close %1").arg(nudge.variantId);
}

void RecordedEngagement::execNudgeAction(qint64 variantId, const std::optional<Action>&, const ButtonMeta& meta) {
    // Without a label the entry ends in a space, as in "exec 1 ".
    calls << QString("exec %1 ").arg(variantId) + meta.label.value_or("");
}

void RecordedEngagement::updateSurveyResponse(qint64 variantId, const std::optional<SurveyResponse>& response,
                                              bool advances) {
    calls << QString("answer %1 ").arg(variantId) + response->blockId() + (advances ? " advance" : "");
}

Nudge PresentationTest::makeNudge(qint64 variantId, const QList<QJsonObject>& steps, const QJsonObject& extra) {
    return decoded<Nudge>(nudgeJson(steps, merged({{"variantId", variantId}}, extra)));
}

void PresentationTest::render(const Nudge& nudge, int stepIndex, const SurveyResponses& answers) {
    // value() gives a default step for an index out of range, so tests can pass -1 or one past the
    // end and leave the refusal to the manager.
    const FormFactorType type = nudge.steps.value(stepIndex).formFactor.type();
    manager().render(nudge, stepIndex, NudgeTheme::resolve(theme, std::nullopt, type), answers);
    settle();
}

Nudge PresentationTest::show(qint64 variantId, const QJsonObject& formFactor, const QList<QJsonObject>& content) {
    const Nudge nudge = makeNudge(variantId, {stepJson(formFactor, content)});
    render(nudge);
    return nudge;
}

void PresentationTest::closeStep(const Nudge& nudge) {
    manager().dismissNudge(nudge, true);
    settle();
}

bool PresentationTest::isShown(qint64 variantId) const {
    const QWidget* view = controller(variantId) ? controller(variantId)->view() : nullptr;
    // A visible view whose alpha is below 1 does not count as shown.
    return view && view->isVisible() && alpha(view) == 1;
}

QRect PresentationTest::frameOf(qint64 variantId) const {
    return controller(variantId) ? frameInWindow(controller(variantId)->view()) : QRect();
}

QWidgetList PresentationTest::overlayWidgets() const {
    QWidgetList widgets = host->findChildren<QWidget*>();
    // Pass-through layers are left out, so they may still be there when the list is empty.
    widgets.removeIf([](QWidget* widget) {
        return !isMarkedAsOverlay(widget) || !widget->isVisible() || qobject_cast<PassThroughView*>(widget);
    });
    return widgets;
}

bool PresentationTest::isDimmedAt(QPoint point) const {
    // A point with lightness 200 in the host's snapshot counts as dimmed when the screen shows
    // less than 140.
    return screen.pixel(point).lightness() < 0.7 * snapshot(host.get()).pixelColor(point).lightness();
}

bool PresentationTest::clickReachesHost(std::optional<QPoint> pointInWindow) const {
    const int before = host->primaryClicks;
    clickThroughWindow(*host, pointInWindow.value_or(frameInWindow(host->primaryButton).center()));
    return host->primaryClicks > before;
}

} // namespace kestrelon::test

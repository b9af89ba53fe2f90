#pragma once

#include "model/NudgeStep.h"
#include "model/SurveyResponse.h"
#include "views/NudgeActions.h"

namespace kestrelon::test {

// Stands where the SDK would, and writes down what a step's views ask of it.
class RecordedActions final : public NudgeActions {
public:
    QStringList calls;
    // What the engine answers when a button is pressed, and the answers that it was last shown.
    std::optional<Action> determinedAction;
    SurveyResponses lastResponses;

    void dismissNudge(const Nudge&) override { calls << "dismiss"; }
    void closeTooltipNudge(const Nudge&) override { calls << "closeTooltip"; }

    std::optional<Action> determineAction(const NudgeStep&, const ButtonMeta& meta, const SurveyResponses& responses,
                                          std::optional<qint64>) override {
        calls << "determine " + meta.label.value_or("");
        lastResponses = responses;
        return determinedAction;
    }

    void execNudgeAction(qint64 variantId, const std::optional<Action>& action, const ButtonMeta&) override {
        calls << QString("exec %1 %2").arg(variantId).arg(action ? rawValue(action->type()) : QString("null"));
    }

    void handleLinkTap(qint64 variantId, qint64 stepIndex, const QString& url) override {
        calls << QString("linkTap %1 %2 ").arg(variantId).arg(stepIndex) + url;
    }

    void executeLinkAction(const LinkAction& action, bool forceNewTab) override {
        calls << "executeLink " + action.value + (forceNewTab ? " in a new tab" : "");
    }
};

} // namespace kestrelon::test

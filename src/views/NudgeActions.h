#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace kestrelon {

struct Action;
struct ButtonMeta;
struct LinkAction;
struct Nudge;
struct NudgeStep;
struct SurveyResponse;

// What a step's views do with the user's taps. Main thread only; each call returns when the engine has run it.
// Hold it by reference: it outlives every view, and is never destroyed from inside a view's own call.
class NudgeActions {
public:
    virtual void dismissNudge(const Nudge& nudge) = 0;
    // Folds a tooltip back into its marker. The engine is not told.
    virtual void closeTooltipNudge(const Nudge& nudge) = 0;

    // What a button should do, given the answers by block id. Without a result the button decides by itself.
    virtual std::optional<Action> determineAction(const NudgeStep& step, const ButtonMeta& buttonMeta,
                                                  const QMap<QString, SurveyResponse>& surveyResponses,
                                                  std::optional<qint64> variantId) = 0;
    virtual void execNudgeAction(qint64 variantId, const std::optional<Action>& action, const ButtonMeta& meta) = 0;

    virtual void handleLinkTap(qint64 variantId, qint64 stepIndex, const QString& url) = 0;
    virtual void executeLinkAction(const LinkAction& action, bool forceNewTab) = 0;

protected:
    ~NudgeActions() = default;
};

} // namespace kestrelon

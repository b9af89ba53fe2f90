#pragma once

#include "model/TriggerConfig.h"

// A nudge's trigger and screen rules, in words.
namespace kestrelon {

struct TriggerDescription {
    QString title;
    std::optional<QString> detail = {};         // The selector, event name or duration.
    std::optional<QString> waitingMessage = {}; // What the engine waits for.

    QString summaryText() const;
};

TriggerDescription triggerDescription(const NudgeTriggerConfig& trigger);

// The conditions on the properties of a trigger's event; none when there are no such conditions.
std::optional<QString> eventPropertyText(const NudgeTriggerConfig& trigger);

QString screenConditionText(const PageTargetingConfig::Config& config);
QString temporarilyHideText(const PageTargetingConfig::Config& config);

} // namespace kestrelon

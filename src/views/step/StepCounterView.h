#pragma once

#include "model/Nudge.h"
#include "ui/View.h"

namespace kestrelon {

struct NudgeTheme;

// "1/3", "1 of 3" or a row of dots. `currentStep` counts from 0.
View StepCounterView(qint64 currentStep, qint64 totalSteps, StepCounterFormat format, const NudgeTheme& theme);

} // namespace kestrelon

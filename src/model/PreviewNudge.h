#pragma once

#include "model/Nudge.h"

namespace kestrelon {

// Sample records for views that are shown outside any nudge. See also `Nudge::makePreview`.

// A random number from 1000 to 9999.
qint64 randomPreviewId();

QList<NudgeStep> makePreviewSteps(int count);
NudgeStep makePreviewStep(int index);
NudgeStep makePreviewTooltipStep(qint64 id, const QString& title, const QList<ContentBlock>& content,
                                 const QString& anchor, const std::optional<MarkerContainer>& marker,
                                 TooltipShowOn showOn, std::optional<NudgeStepLayout> layout);
QList<ContentBlock> makePreviewContent();

} // namespace kestrelon

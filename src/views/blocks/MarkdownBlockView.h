#pragma once

#include "model/ContentBlockMeta.h"
#include "model/FormFactorEnums.h"
#include "ui/View.h"

namespace kestrelon {

class NudgeActions;
struct FormFactor;

// A step's Markdown block in the nudge's theme, with the space below it.
struct MarkdownBlockView {
    NudgeActions& engagement;
    MarkdownMeta meta;
    std::optional<QString> animationType = {};

    View body(const Environment& env) const;
};

// How a step aligns its title or its text, given the alignment configured for it. A banner goes by its layout alone.
TextAlignment stepTextAlignment(const FormFactor& formFactor, std::optional<ContentAlignment> configured);

// The `onLinkTap` that tells the engine of a link in the environment's step.
std::function<void(const QString& url)> linkTapReporter(NudgeActions& engagement, const Environment& env);

} // namespace kestrelon

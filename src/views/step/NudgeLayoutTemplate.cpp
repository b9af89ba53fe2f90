/*
 * Wraps the step layout in the themed card, with one outline for both clipping and border so that
 * their corners match.
 */
#include "views/step/NudgeLayoutTemplate.h"

#include "theme/NudgeTheme.h"
#include "ui/Shapes.h"
#include "views/layouts/StepLayout.h"
#include "views/step/StepMetrics.h"

namespace kestrelon {

View NudgeLayoutTemplate::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const StepMetrics metrics(env);
    const bool isEditing = isKeyboardEditingLayout(env);
    const Shape outline = RoundedRectangle(isEditing ? 0 : theme.cornerRadius);

    // The frame comes before the background, so the colour fills the whole card and not just the
    // content. `fixedSize` holds the card at its ideal height only when it is not being edited and
    // has no fixed height.
    return View(StepLayout{engagement})
        .frame({.maxWidth = infinity,
                .minHeight = metrics.fixedCardHeight,
                .maxHeight = isEditing ? infinity : metrics.maxHeight,
                .alignment = Alignment::top})
        .background(theme.backgroundPrimaryColor)
        .clipShape(outline)
        .overlay(isEditing ? EmptyView() : outline.stroke(theme.borderPrimaryColor))
        .fixedSize(false, !isEditing && !metrics.fixedCardHeight)
        .accessibilityIdentifier("nudgeView");
}

} // namespace kestrelon

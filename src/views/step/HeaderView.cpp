/*
 * Shows the step's title as Markdown and pads it clear of a close button laid over the step. The
 * order of the modifiers matters: the clearance goes around the text first, and the full-width
 * frame comes last and aligns the padded result.
 */
#include "views/step/HeaderView.h"

#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "views/blocks/AnimatedMarkdown.h"
#include "views/blocks/MarkdownBlockView.h"
#include "views/shared/FrameAlignment.h"

namespace kestrelon {

namespace {

// A centred title gives up as much on the far side, so that it stays centred.
Edge edgesToKeepClear(TextAlignment alignment, Alignment closeButtonCorner) {
    // An overlap of 20 takes 20 from both sides of a centred title, but from any other title only
    // on the button's side.
    if (alignment == TextAlignment::center)
        return Edge::horizontal;
    return closeButtonCorner == Alignment::topLeading ? Edge::leading : Edge::trailing;
}

} // namespace

View HeaderView::body(const Environment& env) const {
    const NudgeStep& step = env.get<NudgeStepKey>();
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const QFont font = resolveFont(theme.fontFamily, theme.fontWeightSemiBold, theme.fontSizeLarge);
    const double lineSpacing = lineSpacingFor(font, theme.lineHeightSnug);
    const TextAlignment alignment = stepTextAlignment(step.formFactor, step.formFactor.titleAlignment());
    // A negative overlap counts as 0, since a negative padding would widen the title instead.
    const double clearance = std::max(0.0, closeButtonOverlap);

    const View title = AnimatedMarkdown{
        .content = step.title,
        .markdownTheme = {.font = font, .textColor = theme.contentPrimaryColor, .linkColor = theme.linkColor},
        .animationType = step.formFactor.textAnimation(),
        .textAlignment = alignment,
        .onLinkTap = linkTapReporter(engagement, env)};
    // Line spacing falls between lines only, so half of it is added above and below: a spacing of
    // 6 gives 3 and 3. The fixed vertical size lets the title keep its ideal height when less is
    // offered.
    return title.lineSpacing(lineSpacing)
        .padding(Edge::vertical, lineSpacing / 2)
        .fixedSize(false, true)
        .padding(edgesToKeepClear(alignment, closeButtonCorner), clearance)
        // Without a title it is the text below that would run under the button.
        .padding(Edge::bottom, step.title.trimmed().isEmpty() ? clearance : 0)
        .frame({.maxWidth = infinity, .alignment = frameAlignment(alignment)});
}

} // namespace kestrelon

/*
 * Builds the view of a Markdown block from the nudge's theme and the step's form factor. The body
 * cleans the text, derives fonts and line spacing, and passes both to the animated text view along
 * with a link handler. The alignment rule and the link handler are separate functions that need
 * only the form factor or the environment.
 */
#include "views/blocks/MarkdownBlockView.h"

#include "support/ShownText.h"
#include "surveys/StepEnvironment.h"
#include "theme/NudgeTheme.h"
#include "theme/ThemeFonts.h"
#include "views/NudgeActions.h"
#include "views/blocks/AnimatedMarkdown.h"

namespace kestrelon {
namespace {

// Long enough for the title to join the typing queue first.
constexpr Seconds animationDelay = 100ms;

// Drops a single final newline, but leaves one that is part of "\r\n". Only the exact tag `<br>`
// becomes a line break: "Hi<br>you\n" gives "Hi\nyou", while `<br/>` stays as it is.
QString prepared(QString text) {
    if (text.endsWith('\n') && !text.endsWith("\r\n"))
        text.chop(1);
    return text.replace("<br>", "\n");
}

MarkdownTheme blockTheme(const NudgeTheme& theme) {
    const auto heading = [&](double weight, double size) {
        const QFont font = resolveFont(theme.fontFamily, weight, size);
        return MarkdownTheme::Heading{font, lineSpacingFor(font, theme.lineHeightNormal)};
    };
    const QFont font = resolveFont(theme.fontFamily, theme.fontWeightMedium, theme.fontSizeBase);
    // The first two heading levels get a spacing worked out from their own larger fonts. The third
    // is the body font without a spacing, so it keeps the one set on the view below.
    return {.font = font,
            .textColor = theme.contentSecondaryColor,
            .linkColor = theme.linkColor,
            .strongWeight = fontWeight(theme.fontWeightBold),
            .headings = {heading(theme.fontWeightBold, theme.fontSizeXL),
                         heading(theme.fontWeightSemiBold, theme.fontSizeLarge), MarkdownTheme::Heading{font}}};
}

} // namespace

View MarkdownBlockView::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const FormFactor& formFactor = env.get<NudgeStepKey>().formFactor;
    const MarkdownTheme markdownTheme = blockTheme(theme);
    // A font of 16 pixels at a line height of 1.5 needs 24 per line. If its natural height is 19,
    // the spacing is 5, and half of it, 2.5, goes above and below the text so that the outer lines
    // have the same room as the inner ones.
    const double spacing = lineSpacingFor(markdownTheme.font, theme.lineHeightNormal);
    return View(AnimatedMarkdown{.content = prepared(shownText(meta.value)),
                                 .markdownTheme = markdownTheme,
                                 .animationType = animationType,
                                 .textAlignment = stepTextAlignment(formFactor, formFactor.contentAlignment()),
                                 .onLinkTap = linkTapReporter(engagement, env),
                                 .animationDelay = animationDelay})
        .lineSpacing(spacing)
        .padding(Edge::vertical, spacing / 2)
        .padding(Edge::bottom, theme.paddingV2 ? 8 : theme.gaps + 8);
}

// An absent alignment counts as leading, as does any value other than centre and end.
TextAlignment stepTextAlignment(const FormFactor& formFactor, std::optional<ContentAlignment> configured) {
    if (formFactor.type() == FormFactorType::banner)
        return formFactor.layout() == NudgeStepLayout::vertical ? TextAlignment::center : TextAlignment::leading;
    if (configured == ContentAlignment::center)
        return TextAlignment::center;
    return configured == ContentAlignment::end ? TextAlignment::trailing : TextAlignment::leading;
}

std::function<void(const QString&)> linkTapReporter(NudgeActions& engagement, const Environment& env) {
    // The variant and the step are copied now, so a later tap is reported for the step this was
    // made in. `engagement` is held by reference and must outlive the returned function.
    return [&engagement, variantId = env.get<NudgeKey>().variantId, stepIndex = env.get<NudgeStepIndexKey>()](
               const QString& url) { engagement.handleLinkTap(variantId, stepIndex, url); };
}

} // namespace kestrelon

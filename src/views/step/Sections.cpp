/*
 * Turns a step's content blocks into stacks of rows. The four views share `rows` and differ in the
 * function they pass to it, which returns an empty view for a block that they leave out: one shows
 * Markdown, one media, one a mix in the step's order and one questions. Step and theme come from
 * the environment, while taps on links and images go through `engagement`. The question view also
 * follows the keyboard editing state.
 */
#include "views/step/Sections.h"

#include "surveys/NudgeKeyboardEditingState.h"
#include "surveys/StepEnvironment.h"
#include "surveys/SurveyBlockView.h"
#include "theme/NudgeTheme.h"
#include "ui/Stacks.h"
#include "views/NudgeActions.h"
#include "views/blocks/ImageBlockView.h"
#include "views/blocks/MarkdownBlockView.h"
#include "views/blocks/VideoBlockView.h"
#include "views/shared/FrameAlignment.h"

namespace kestrelon {

namespace {

// The views that `makeRow` gives for the step's blocks. Blocks that look alike share a `stableId`, so a question is
// known by its uuid and any other block also by its position.
Views rows(const Environment& env, const std::function<View(const ContentBlock&)>& makeRow) {
    const QList<ContentBlock>& content = env.get<NudgeStepKey>().content;
    Views views;
    for (qsizetype index = 0; index < content.size(); ++index) {
        const ContentBlock& block = content[index];
        // A row without an element is dropped, so a block that is left out takes no spacing. The
        // index counts those blocks too, so the remaining rows keep their ids: the third block, if
        // it has no uuid, ends in "#2" whether or not the first two are shown.
        if (const View row = makeRow(block); row.element())
            views.push_back(row.id(block.uuid().value_or(block.stableId() + '#' + QString::number(index))));
    }
    return views;
}

TextAlignment contentAlignment(const FormFactor& formFactor) {
    return stepTextAlignment(formFactor, formFactor.contentAlignment());
}

View markdownRow(NudgeActions& engagement, const ContentBlock& block, TextAlignment alignment, const Environment& env) {
    // Other kinds of block, and text that is only white space, give an empty view.
    const auto* markdown = block.get<MarkdownBlock>();
    if (!markdown || markdown->meta.value.trimmed().isEmpty())
        return EmptyView();
    return View(MarkdownBlockView{engagement, markdown->meta, env.get<NudgeStepKey>().formFactor.textAnimation()})
        .frame({.maxWidth = infinity, .alignment = frameAlignment(alignment)});
}

// Only a link makes an image tappable.
Callback imageTap(NudgeActions& engagement, const ImageMeta& image, const Environment& env) {
    const LinkAction* link = image.action ? image.action->get<LinkAction>() : nullptr;
    if (!link)
        return {};
    // `link` is copied because the pointer leads into the block, which may be gone by the time of
    // the tap. The tap is reported before the link is carried out.
    return [&engagement, link = *link, reportTap = linkTapReporter(engagement, env)] {
        reportTap(link.value);
        engagement.executeLinkAction(link, false);
    };
}

View mediaRow(NudgeActions& engagement, const ContentBlock& block, const Environment& env) {
    if (const auto* image = block.get<ImageBlock>())
        return ImageBlockView{image->meta, imageTap(engagement, image->meta, env)};
    if (const auto* video = block.get<VideoBlock>())
        return VideoBlockView{video->meta};
    return EmptyView();
}

} // namespace

View ContentView::body(const Environment& env) const {
    const TextAlignment alignment = contentAlignment(env.get<NudgeStepKey>().formFactor);
    const auto makeRow = [&](const ContentBlock& block) { return markdownRow(engagement, block, alignment, env); };
    return VStack(rows(env, makeRow)).frame({.maxWidth = infinity});
}

View MediaView::body(const Environment& env) const {
    const auto makeRow = [&](const ContentBlock& block) { return mediaRow(engagement, block, env); };
    return VStack({.spacing = 0}, rows(env, makeRow)).frame({.maxWidth = infinity});
}

View OrderedContentView::body(const Environment& env) const {
    const NudgeStep& step = env.get<NudgeStepKey>();
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    // A banner's text is leading whatever content alignment its form factor has.
    const TextAlignment alignment =
        step.formFactor.is<BannerFormFactor>() ? TextAlignment::leading : contentAlignment(step.formFactor);
    const auto questionCount =
        std::count_if(step.content.begin(), step.content.end(), std::mem_fn(&ContentBlock::isSurvey));

    const auto makeRow = [&](const ContentBlock& block) -> View {
        if (block.isSurvey())
            return SurveyBlockView{block};
        // With `includeMedia` off, a media block falls through to `markdownRow`, which gives
        // nothing for it, so the block is left out.
        if (block.isMedia() && includeMedia)
            return mediaRow(engagement, block, env).frame({.maxWidth = infinity});
        return markdownRow(engagement, block, alignment, env);
    };
    // Without a `paddingV2`, a step with one question and two texts gets a spacing of 0, and a
    // step with two questions gets the theme's gaps.
    const double spacing = theme.paddingV2 || questionCount > 1 ? theme.gaps : 0;
    return VStack({.alignment = Alignment::leading, .spacing = spacing}, rows(env, makeRow))
        .frame({.maxWidth = infinity});
}

View SurveyView::body(const Environment& env) const {
    const auto editing = env.object<NudgeKeyboardEditingState>();
    // Empty outside editing mode, even if a focused block is still stored, and also while editing
    // with no block in focus. In both cases all questions are shown.
    const std::optional<QString> editedId = editing->isEditingMode.get() ? editing->focusedBlockId.get() : std::nullopt;
    const auto makeRow = [&](const ContentBlock& block) {
        // While a block is being edited, only the question with its uuid remains; a question
        // without a uuid is hidden as well.
        const bool isShown = block.isSurvey() && (!editedId || block.uuid() == editedId);
        return isShown ? View(SurveyBlockView{block}) : EmptyView();
    };
    return VStack({.alignment = Alignment::leading, .spacing = env.get<NudgeThemeKey>().gaps}, rows(env, makeRow))
        .padding(Edge::bottom, 12);
}

} // namespace kestrelon

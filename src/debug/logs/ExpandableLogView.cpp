/*
 * Shows a message folded to a few lines, with a button to unfold it when the fold cuts something
 * off. `TruncableText` measures the text at two line limits and reports the result into
 * `isTruncated`, which decides whether the button is there.
 */
#include "debug/logs/ExpandableLogView.h"

#include "debug/shared/DebugCard.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

// Shows at most `lineLimit` lines, and tells after each layout whether that cuts the text.
struct TruncableText {
    View text;
    int lineLimit;
    std::function<void(bool)> isTruncatedUpdate;

    View body(const Environment& env) const {
        struct Heights {
            double truncated = 0;
            double intrinsic = 0;
        };
        // The heights are shared state because the two measurements arrive in separate callbacks,
        // after `body` has returned.
        const auto heights = env.stateObject([] { return std::make_shared<Heights>(); });
        const auto storeAs = [&](double Heights::*field) {
            return [heights, field, update = isTruncatedUpdate](QSizeF size) {
                (*heights).*field = size.height();
                update(heights->intrinsic > heights->truncated);
            };
        };
        // One more line is enough to tell, and spares laying out all of a long message.
        const View longer = text.lineLimit(lineLimit + 1).measureSize(storeAs(&Heights::intrinsic));
        // The longer text is hidden in the background, so it is measured without being seen or
        // adding to the height of the row.
        return text.lineLimit(lineLimit).measureSize(storeAs(&Heights::truncated)).background(longer.hidden());
    }
};

View foldButton(const Binding<bool>& expanded) {
    return Button([expanded] { expanded.set(!*expanded); }, LocalizedText(*expanded ? "Show less" : "Show more"))
        .font(TextStyle::footnote)
        .foregroundColor(Palette::debugBlue);
}

} // namespace

View ExpandableLogView::body(const Environment& env) const {
    const Binding<bool> expanded = env.state(false);
    const Binding<bool> isTruncated = env.state(false);
    const View text = Text(message)
                          .font(systemFont(TextStyle::caption, QFont::Normal, FontDesign::monospaced))
                          .foregroundColor(Palette::debugInk)
                          .with(fullWidthLeading);
    const View folded = TruncableText{text, maxCollapsedLines, [isTruncated](bool isCut) { isTruncated.set(isCut); }};
    // Unfolding takes `TruncableText` away, so nothing resets `isTruncated`. It stays true, and
    // that keeps the "Show less" button in place.
    return VStack({.alignment = Alignment::leading, .spacing = 4},
                  {*expanded ? text : folded, *isTruncated ? foldButton(expanded) : EmptyView()});
}

} // namespace kestrelon

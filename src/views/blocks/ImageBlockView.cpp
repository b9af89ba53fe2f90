/*
 * Shows a remote picture inside a block that spans the whole offered width. The block's body turns
 * the source text into an address, and without one it shows just a placeholder. Otherwise a layout
 * node gives the inner view its share of the width, and that view starts the download when it
 * appears. The download lives in a state object, whose published image moves the view from
 * placeholder to picture and from the fixed ratio to the picture's own.
 */
#include "views/blocks/ImageBlockView.h"

#include "platform/LoggedUrl.h"
#include "support/Logger.h"
#include "surveys/StepEnvironment.h"
#include "theme/Colors.h"
#include "theme/NudgeTheme.h"
#include "ui/Ui.h"
#include "ui/ViewNode.h"
#include "views/blocks/AnimatedImageView.h"
#include "views/blocks/ImageLoader.h"

namespace kestrelon {
namespace {

constexpr double placeholderRatio = 1.78;

// Takes the whole width, and offers its child a share of it in the middle.
class WidthShareNode final : public ViewNode {
public:
    struct Props {
        double share = 1;
        double idealWidth = 0;

        bool operator==(const Props&) const = default;
    };

    void update(const Props& props) {
        if (assign(props_, props))
            setNeedsLayout();
    }

private:
    // Reports the full width but the child's height. Offered 400 with a share of 0.5, the child is
    // measured at 200, and if it then wants 100 of height the result is 400 by 100.
    QSizeF measure(const Proposal& proposal) override {
        const double width = proposal.width.value_or(props_.idealWidth);
        return {width, child().sizeThatFits({width * props_.share, proposal.height}).height()};
    }

    void layout(const QRectF& bounds, const Proposal&) override {
        child().placeAligned(bounds, {bounds.width() * props_.share, bounds.height()}, Alignment::center);
    }

    Props props_;
};

struct RemoteImage {
    // Absent while it loads.
    Published<std::optional<DecodedImage>> image;
    // Holding the handle here ties the download to this object, which is what lets the completion
    // capture `this`.
    Subscription download;

    void load(const QUrl& url) {
        download = loadImage(url, [this, url](ImageResult result) {
            if (result.error)
                logger()->error("Failed to load image from " + loggedUrl(url) + ": " + *result.error);
            // Set after a failure too, then with no frames. A present image without frames means
            // the load is over and brought nothing, while an absent one means it still runs.
            image.set(std::move(result.image));
        });
    }
};

View placeholder(const QColor& color) {
    return ZStack({ColorView(Qt::transparent), Symbol("photo").font(systemFont(24)).foregroundColor(color)});
}

View loadedImage(const DecodedImage& image, const QColor& placeholderColor) {
    // The tinted plate appears just for a finished load without frames, so it tells a failure from
    // the bare placeholder of a running load.
    const QColor plate = withOpacity(placeholderColor, 0.08);
    return (image.frames.isEmpty() ? placeholder(placeholderColor).background(plate) : AnimatedImageView(image))
        .transition({.animation = Animation::easeInOut(0.15)});
}

struct RemoteImageView {
    QUrl url;

    View body(const Environment& env) const {
        const NudgeTheme& theme = env.get<NudgeThemeKey>();
        const auto remote = env.stateObject([] { return std::make_shared<RemoteImage>(); });
        const std::optional<DecodedImage>& image = remote->image.get();
        // While loading and after a failure this is 0 by 0, so the placeholder ratio applies and
        // no change of size is reported. An 800 by 400 picture gives a ratio of 2 and triggers the
        // layout invalidation.
        const QSizeF size = image ? image->frames.value(0).size() : QSize(0, 0);
        return ZStack({image ? loadedImage(*image, theme.contentSecondaryColor) : EmptyView(),
                       image ? EmptyView() : placeholder(theme.contentSecondaryColor)})
            .aspectRatio(size.isEmpty() ? placeholderRatio : size.width() / size.height())
            .clipShape(RoundedRectangle(theme.formControlCornerRadius))
            .onAppear([remote, url = url] { remote->load(url); })
            .onChange(size, [invalidateLayout = env.get<LayoutInvalidationKey>()](QSizeF) { invalidateLayout(); });
    }

    bool operator==(const RemoteImageView&) const = default;
};

} // namespace

View ImageBlockView::body(const Environment& env) const {
    const NudgeTheme& theme = env.get<NudgeThemeKey>();
    const std::optional<QUrl> url = mediaUrl(meta.src);
    if (!url)
        return placeholder(theme.contentSecondaryColor);

    // The share is held between 0 and 1, so the child is never offered more than the block's
    // width. The ideal width, used when no width is proposed, is the modal's content width less
    // the padding on both sides, and not below 0.
    const View block =
        makeView<WidthShareNode>({.share = std::clamp(meta.scaleFactor(), 0.0, 1.0),
                                  .idealWidth = std::max(0.0, theme.modalMaxContentWidth - 2 * theme.padding)},
                                 {View(RemoteImageView{*url}).id(meta.src)});
    return onTap ? block.contentShape().onTapGesture(onTap).accessibilityRole(AccessibilityRole::button) : block;
}

} // namespace kestrelon

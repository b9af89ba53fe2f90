/*
 * Picks the sign for a marker and places it beside its target. The constructor sets the content by
 * the marker's kind, at once or when an image has loaded, while updatePosition sets only the
 * frame. The two may come in either order, since the base class applies the last frame again
 * whenever the content changes. Where the target itself is the marker nothing is drawn, and the
 * frame covers the target to take its clicks.
 */
#include "presentation/markers/MarkerView.h"

#include "platform/LoggedUrl.h"
#include "platform/host/PassThroughView.h"
#include "presentation/markers/BeaconView.h"
#include "support/Logger.h"
#include "theme/NudgeTheme.h"
#include "ui/Images.h"
#include "views/blocks/ImageLoader.h"

namespace kestrelon {
namespace {

constexpr double defaultSide = 20;
constexpr double distanceFromTarget = 12;

// In the order of `IconType`.
constexpr std::array iconSymbols{"questionmark.circle", "questionmark.square", "info.circle",
                                 "book.closed",         "lightbulb",           "bolt"};

View IconMarkerView(IconType icon, const QColor& color) {
    return ResizableSymbol(iconSymbols.at(static_cast<size_t>(icon))).foregroundColor(color);
}

// Only the first frame is shown, so an animated image stands still. An empty image, as after a
// failed load, gives the symbol instead.
View ImageMarkerView(const DecodedImage& image, const QColor& fallbackColor) {
    return image.frames.isEmpty() ? ResizableSymbol("info.circle.fill").foregroundColor(fallbackColor)
                                  : Image(image.frames.constFirst());
}

// Empty for a beacon as well as for an unset width; the caller then takes the default side.
std::optional<double> customWidth(const MarkerContainer& marker) {
    if (const auto* icon = marker.get<IconMarker>())
        return icon->width;
    const auto* image = marker.get<ImageMarker>();
    return image ? image->width : std::nullopt;
}

// The centre nearest to `center` of a marker of this side between the two edges; halfway when it is wider than that.
double within(double center, double low, double high, double side) {
    // Between 0 and 100 a side of 20 moves a centre of 5 to 10. The first case also keeps the
    // clamp's lower limit from exceeding its upper one.
    return side > high - low ? (low + high) / 2 : std::clamp(center, low + side / 2, high - side / 2);
}

QRectF centeredOn(QPointF center, QSizeF size) {
    QRectF frame({}, size);
    frame.moveCenter(center);
    return frame;
}

} // namespace

MarkerView::MarkerView(PassThroughView& container, MarkerContainer marker, const NudgeTheme& theme, const Task& onTap)
    : Ornament(container, container.subviews().value(0), onTap), marker_(std::move(marker)) {
    if (marker_.elementIsMarker())
        return;
    // A marker that is neither icon nor image gets the beacon, whose dot keeps the theme's size
    // and may be larger than the 20 by 20 frame that takes the clicks.
    if (const auto* icon = marker_.get<IconMarker>())
        setContent(IconMarkerView(icon->icon, theme.accentColor));
    else if (const auto* image = marker_.get<ImageMarker>())
        showImage(image->source, theme.accentColor);
    else
        setContent(
            BeaconView(theme).frame({.width = defaultSide, .height = defaultSide, .alignment = Alignment::topLeading}),
            beaconOverhang(theme));
}

void MarkerView::showImage(const QString& source, const QColor& fallbackColor) {
    const std::optional<QUrl> url = mediaUrl(source);
    if (!url)
        return setContent(ImageMarkerView({}, fallbackColor));
    // The callback uses this marker, so the subscription is a member and goes when the marker
    // does. Nothing is drawn before the callback runs.
    download_ = loadImage(*url, [this, source, fallbackColor](const ImageResult& result) {
        if (result.error)
            logger()->error("Error loading image from source " + loggedUrl(source));
        setContent(ImageMarkerView(result.image, fallbackColor));
    });
}

void MarkerView::updatePosition(const QRectF& targetRect, const QRectF& bounds) {
    // An empty target still gets a frame of at least one point each way. The bounds play no part
    // here.
    if (marker_.elementIsMarker())
        return setFrame(centeredOn(targetRect.center(), targetRect.size().expandedTo({1, 1})));
    const MarkerPositioning positioning = marker_.positioning();
    const QPointF offset = positioning.offset.numericValues();
    // Measured from the target's edge to the marker's centre. A positive offset moves the marker
    // away from the target on either side: with 8 the distance is 20, so beside a right edge at
    // 200 the centre is at 220.
    const double distance = distanceFromTarget + std::clamp(offset.x(), -longestLength, longestLength);
    const double toRight = targetRect.right() + distance;
    const double toLeft = targetRect.left() - distance;
    const bool isRight = positioning.position == TooltipPosition::right;
    const double side = std::clamp(customWidth(marker_).value_or(defaultSide), 0.0, longestLength);
    const auto fits = [&](double x) { return x - side / 2 >= bounds.left() && x + side / 2 <= bounds.right(); };
    const double requested = isRight ? toRight : toLeft;
    const double other = isRight ? toLeft : toRight;
    // With a side of 20 and bounds that end at 225, a centre of 220 does not fit, so the left side
    // is tried. If that fails too, the centre is pulled back to 215.
    const double x = fits(requested) ? requested
                     : fits(other)   ? other
                                     : within(requested, bounds.left(), bounds.right(), side);
    // There is no other side to try vertically, so the centre is only moved into the bounds.
    const double y = within(targetRect.center().y() + std::clamp(offset.y(), -longestLength, longestLength),
                            bounds.top(), bounds.bottom(), side);
    setFrame(centeredOn({x, y}, {side, side}));
}

} // namespace kestrelon

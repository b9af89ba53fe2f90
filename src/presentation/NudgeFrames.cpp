/*
 * Turns a window's size and safe area into the frames of its nudges, in that window's coordinates.
 * `of` copies both from the window, so a stage goes stale when the window changes. The frames take
 * the content's size as given and cut nothing, so `fitted` has to limit the theme before the
 * content is measured.
 */
#include "presentation/NudgeFrames.h"

#include "platform/host/Screen.h"
#include "theme/NudgeTheme.h"
#include "ui/Layout.h"

#include <QWidget>

namespace kestrelon {
namespace {

constexpr int popoverMargin = 16;

// In the order of `PopoverPosition`.
constexpr std::array popoverAlignments{Alignment::topLeading,     Alignment::topTrailing,   Alignment::top,
                                       Alignment::bottomTrailing, Alignment::bottomLeading, Alignment::bottom,
                                       Alignment::leading,        Alignment::trailing,      Alignment::center};

// Without a length the whole room counts. A negative room becomes 0, as `clamp` needs an upper
// bound no lower than its lower one: 900 in a room of 600 gives 600, in one of -10 it gives 0.
double limited(std::optional<double> length, double room) {
    return std::clamp(length.value_or(room), 0.0, std::max(room, 0.0));
}

} // namespace

NudgeStage NudgeStage::of(const QWidget* window) {
    return {window->size(), safeAreaInsets(window)};
}

QRectF NudgeStage::modalFrame(QSizeF content) const {
    return {alignedOrigin(content, QRectF({}, size), Alignment::center), content};
}

QRectF NudgeStage::popoverFrame(QSizeF content, PopoverPosition position) const {
    const Alignment alignment = popoverAlignments.at(static_cast<size_t>(position));
    const QRectF bounds({}, size);
    const QPointF atEdges = alignedOrigin(content, bounds - (insets + popoverMargin), alignment);
    // The safe area moves the edges, but not the centre.
    QRectF frame = modalFrame(content);
    // Reduces the alignment to signs, where 0 means centred on that axis. For `top` that is (0,
    // -1): content of 200 by 100 in an 800 by 600 window without insets keeps its centred left of
    // 300 and moves to a top of 16.
    const QPointF anchor = alignedOrigin({0, 0}, QRectF(-1, -1, 2, 2), alignment);
    if (anchor.x() != 0)
        frame.moveLeft(atEdges.x());
    if (anchor.y() != 0)
        frame.moveTop(atEdges.y());
    return frame;
}

QRectF NudgeStage::bannerFrame(double height, BannerPosition position) const {
    const double top = position == BannerPosition::top ? insets.top() : size.height() - insets.bottom() - height;
    return {QPointF(0, top), QSizeF(size.width(), height)};
}

QRectF NudgeStage::editingFrame(const QRect& keyboard) const {
    // The top inset stays part of this frame, so the step inside has to keep clear of it.
    return QRect(0, 0, size.width(), keyboard.isEmpty() ? size.height() - insets.bottom() : keyboard.top());
}

NudgeTheme NudgeStage::fitted(NudgeTheme theme) const {
    const QSize safe = size.shrunkBy(insets);
    const QSize floating = safe.shrunkBy(QMargins() + popoverMargin);
    theme.modalMaxContentWidth = limited(theme.modalMaxContentWidth, safe.width());
    theme.modalMaxHeight = limited(theme.modalMaxHeight, safe.height());
    theme.popoverMaxContentWidth = limited(theme.popoverMaxContentWidth, floating.width());
    theme.popoverMaxHeight = limited(theme.popoverMaxHeight, floating.height());
    theme.tooltipMaxWidth = limited(theme.tooltipMaxWidth, floating.width());
    theme.tooltipMaxHeight = limited(theme.tooltipMaxHeight, floating.height());
    return theme;
}

} // namespace kestrelon

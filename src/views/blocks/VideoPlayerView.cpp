/*
 * Draws a video in a node of its own, with a play or pause badge as the node's child. The
 * `VideoPlayback` is kept as state across evaluations; it is told to check the address when the
 * view appears, and from then on its frames make the node repaint while taps start and pause it.
 * The hover flag is shared through a binding: the node writes it, and the body reads it to choose
 * the badge.
 */
#include "views/blocks/VideoPlayerView.h"

#include "platform/Localization.h"
#include "ui/HostingView.h"
#include "ui/Painting.h"
#include "ui/ViewNode.h"
#include "views/blocks/PlayBadge.h"
#include "views/blocks/VideoPlayback.h"

#include <QPainter>

namespace kestrelon {
namespace {

constexpr double progressHeight = 3;

class VideoNode final : public ViewNode {
public:
    struct Props {
        std::shared_ptr<VideoPlayback> playback;
        Binding<bool> isHovered = Binding<bool>::constant(false);
    };

    void update(const Props& props) {
        isHovered_ = props.isHovered;
        // An evaluation that brings the same playback leaves the frame connection alone; only
        // another one is connected anew.
        if (!assign(playback_, props.playback))
            return;
        frames_ = playback_->pictureChanged.connect([this] { pictureDidChange(); });
    }

private:
    void pictureDidChange() {
        setNeedsDisplay();
        // A frame that arrives while the view cannot be seen is what reveals that a hidden video
        // is still running. The pause is posted rather than made inside the player's own frame
        // signal, and the copied pointer keeps the playback alive until then, even if the node is
        // gone.
        if (!isShown() || !host() || !host()->isVisible())
            post([playback = playback_] { playback->pause(); });
    }

    QSizeF measure(const Proposal& proposal) override { return proposal.filled(); }
    bool isEmpty() const override { return false; }
    void layout(const QRectF& bounds, const Proposal&) override { child().placeAligned(bounds, {}, Alignment::center); }
    QRectF inkRect() const override { return frame(); }

    void paint(QPainter& painter) override {
        const QRectF box = snappedToPixels(painter, frame());
        // Laid down first, so that black shows until there is a picture, and beside one that does
        // not fill the box.
        painter.fillRect(box, Qt::black);
        paintPicture(painter, box);
        paintProgress(painter, box);
        paintChildren(painter);
    }

    void paintPicture(QPainter& painter, const QRectF& box) {
        if (const QImage& picture = playback_->picture(); !picture.isNull())
            painter.drawImage(snappedToPixels(painter, fittedInto(box, picture.size())), picture);
    }

    void paintProgress(QPainter& painter, const QRectF& box) const {
        // A quarter of the way through, a box 400 wide gets a bar of 100 along its bottom edge. It
        // moves on only when the node is painted.
        const double width = box.width() * playback_->progress();
        painter.fillRect(QRectF(box.left(), box.bottom() - progressHeight, width, progressHeight),
                         QColor(255, 255, 255, 210));
    }

    bool isSolidAt(QPointF) const override { return true; }
    // `takesTapAt` relies on this as well, so a file that has not opened, or has failed since,
    // takes neither focus nor taps.
    bool isFocusable() const override { return isEnabled() && playback_->isReady.peek(); }
    bool takesTapAt(QPointF) const override { return isFocusable(); }
    void setHovered(bool isHovered) override { isHovered_.set(isHovered); }

    // Once it plays, the badge stays out of the picture until the pointer comes back to it.
    void tap(QPointF) override {
        isHovered_.set(false);
        if (playback_->isPlaying.peek())
            playback_->pause();
        else
            playback_->play();
    }

    void describe(AccessibilityElements& elements) override {
        // The label names what a tap would do now, not the present state.
        if (playback_->isReady.peek())
            elements.push_back(
                element(AccessibilityRole::button, localized(playback_->isPlaying.peek() ? "Pause" : "Play")));
    }

    std::shared_ptr<VideoPlayback> playback_;
    Binding<bool> isHovered_ = Binding<bool>::constant(false);
    Subscription frames_;
};

View badge(const VideoPlayback& playback, bool isHovered) {
    if (!playback.isReady.get())
        return EmptyView();
    // A video at rest keeps its play badge wherever the pointer is; a running one shows the pause
    // badge only under the pointer.
    if (!playback.isPlaying.get())
        return PlayBadge(PlayBadgeKind::play);
    return isHovered ? PlayBadge(PlayBadgeKind::pause) : EmptyView();
}

} // namespace

View VideoPlayerView(const QUrl& url) {
    return Body([url](const Environment& env) {
        const auto playback = env.stateObject([] { return std::make_shared<VideoPlayback>(); });
        const Binding<bool> isHovered = env.state(false);
        // The check hangs on appearing, not on evaluation: a change of the hover flag evaluates
        // the body again and must not open the file afresh.
        return makeView<VideoNode>({playback, isHovered}, {badge(*playback, *isHovered)}).onAppear([playback, url] {
            playback->checkVideoURL(url);
        });
    });
}

} // namespace kestrelon

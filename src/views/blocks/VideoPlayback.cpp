/*
 * Opens a video file, after asking its server if it has one, and turns the media player's signals
 * into the published values that a view reads. `checkVideoURL` leads to `open`, which builds a
 * fresh player; `play` and `pause` look at the published state before they touch it. New frames
 * are only stored and announced, and `picture` converts the latest one.
 */
#include "views/blocks/VideoPlayback.h"

#include "platform/Http.h"
#include "platform/MainQueue.h"
#include "views/blocks/VideoLinks.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace kestrelon {

// Members are destroyed from the last to the first, so `media` goes before the sink and the audio
// output that it points to. Keep that order when adding a member.
struct VideoPlayback::Player {
    QVideoSink sink;
    QAudioOutput audio;
    QMediaPlayer media;
    QVideoFrame newFrame;
    // Goes first, so that the others' last signals reach nobody.
    QObject receiver;
};

VideoPlayback::VideoPlayback() = default;
VideoPlayback::~VideoPlayback() = default;

void VideoPlayback::checkVideoURL(const QUrl& url) {
    // Only a web address is asked first; any other, a file of this machine say, is opened as it stands.
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        check_ = MainQueue::after(0s, [=, this] { open(url); });
        return;
    }
    const QUrl playable = playableURL(url);
    check_ = Http::sendForMain({.url = playable, .method = "HEAD", .timeout = 5s}, [=, this](const HttpResult& result) {
        // A 404, or no response at all, ends here: nothing is opened and `isReady` keeps its
        // value.
        if (result.response && result.response->status >= 200 && result.response->status <= 399)
            open(playable);
    });
}

void VideoPlayback::open(const QUrl& url) {
    player_ = std::make_unique<Player>();
    QMediaPlayer& media = player_->media;
    const QObject* receiver = &player_->receiver;
    QObject::connect(&player_->sink, &QVideoSink::videoFrameChanged, receiver, [this](const QVideoFrame& frame) {
        if (!frame.isValid())
            return;
        player_->newFrame = frame;
        pictureChanged.notify();
    });
    QObject::connect(&media, &QMediaPlayer::playbackStateChanged, receiver,
                     [this](QMediaPlayer::PlaybackState state) { isPlaying.set(state == QMediaPlayer::PlayingState); });
    QObject::connect(&media, &QMediaPlayer::errorOccurred, receiver, [this] { isReady.set(false); });

    // Set before the source is given, so that an error reported while the source is being set has
    // the last word.
    isReady.set(true);
    media.setVideoSink(&player_->sink);
    media.setAudioOutput(&player_->audio);
    media.setSource(url);
    media.pause();
}

void VideoPlayback::play() {
    // `isReady` turns true only in `open`, once `player_` is set, so the pointer is valid behind
    // this test.
    if (isReady.peek())
        player_->media.play();
}

void VideoPlayback::pause() {
    if (isPlaying.peek())
        player_->media.pause();
}

const QImage& VideoPlayback::picture() {
    // Taking the frame out leaves an invalid one behind, so a second call before the next frame
    // returns the kept image without converting again.
    if (player_ && player_->newFrame.isValid())
        picture_ = std::exchange(player_->newFrame, {}).toImage();
    return picture_;
}

double VideoPlayback::progress() const {
    const qint64 duration = player_ ? player_->media.duration() : 0;
    // At 15 of 60 seconds this is 0.25. Without a player, or while the duration is unknown, it is
    // 0 and nothing is divided.
    return duration > 0 ? std::clamp(double(player_->media.position()) / double(duration), 0.0, 1.0) : 0;
}

} // namespace kestrelon

#pragma once

#include "support/Published.h"

#include <QImage>
#include <QUrl>

namespace kestrelon {

// Plays one video file with its sound. It never starts by itself, and reports no failure: it just stays, or goes
// back to, not ready. Main thread only.
class VideoPlayback {
public:
    VideoPlayback();
    ~VideoPlayback();

    Published<bool> isReady;
    Published<bool> isPlaying;
    // `picture` has changed. The first one comes before playing starts.
    Signal<> pictureChanged;

    // Asks a web server whether the file is there, and opens it only then. Any other address opens as it stands.
    void checkVideoURL(const QUrl& url);
    void play();
    void pause();

    // Converted when it is asked for, so frames that nobody paints cost little.
    const QImage& picture();
    // From 0 to 1.
    double progress() const;

private:
    struct Player;

    void open(const QUrl& url);

    std::unique_ptr<Player> player_;
    QImage picture_;
    Subscription check_;
};

} // namespace kestrelon

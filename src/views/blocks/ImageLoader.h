#pragma once

#include "platform/Clock.h"
#include "platform/Subscription.h"

#include <QImage>
#include <QUrl>

#include <optional>

namespace kestrelon {

// A still image has one frame; the frames of an animation share its duration equally. Data that is no image has none.
struct DecodedImage {
    QList<QImage> frames;
    Seconds duration = {};
};

struct ImageResult {
    DecodedImage image;
    // Present when no server answered. The status of an answer is not looked at, only its data.
    std::optional<QString> error;
};

// Absent for an empty text and for one that is no address.
std::optional<QUrl> mediaUrl(const QString& source);

// Downloads, over http or https, and decodes off the main thread, and completes on it unless the handle has gone.
// Images that would take too much memory are scaled down. It logs nothing.
Subscription loadImage(const QUrl& url, std::function<void(ImageResult)> completion);

} // namespace kestrelon

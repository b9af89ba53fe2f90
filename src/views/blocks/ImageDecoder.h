#pragma once

#include "platform/Clock.h"

#include <QImage>

#include <atomic>

namespace kestrelon {

// A still image has one frame; the frames of an animation share its duration equally. Data that is no image has none.
struct DecodedImage {
    QList<QImage> frames;
    Seconds duration = {};
};

// Images that would take too much memory are scaled down. Any thread; it gives up between frames once `isCancelled`.
DecodedImage decodeImage(const QByteArray& data, const std::atomic<bool>& isCancelled = false);

} // namespace kestrelon

#pragma once

#include "platform/Subscription.h"
#include "views/blocks/ImageDecoder.h"

#include <QUrl>

#include <optional>

namespace kestrelon {

struct ImageResult {
    DecodedImage image;
    // Present when no server answered. The status of an answer is not looked at, only its data.
    std::optional<QString> error;
};

// Absent for an empty text and for one that is no address.
std::optional<QUrl> mediaUrl(const QString& source);

// Downloads, over http or https, and decodes off the main thread, and completes on it unless the handle has gone.
// It logs nothing.
Subscription loadImage(const QUrl& url, std::function<void(ImageResult)> completion);

} // namespace kestrelon

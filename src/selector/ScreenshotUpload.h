#pragma once

#include "platform/Subscription.h"

#include <kestrelon/KestrelonEngagementError.h>

#include <optional>

class QUrl;

namespace kestrelon {

// No error means that the dashboard has accepted the upload.
using CaptureCompletion = std::function<void(const std::optional<KestrelonEngagementError>&)>;

// Sends a picture of the active window and the list of its visible views to the dashboard at `origin`, provided that
// is one of the trusted origins of the build settings. Main thread only. The completion runs later on the main thread,
// unless the handle is dropped first, which ends the upload.
Subscription captureAndUpload(const QString& uuid, const QUrl& origin, CaptureCompletion completion);

} // namespace kestrelon

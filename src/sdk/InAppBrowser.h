#pragma once

#include "platform/Subscription.h"

#include <QUrl>

namespace kestrelon {

// Shows a web page in a sheet over the window in front, until the user closes it or the result is dropped. The result
// is empty when there is no window, or the host has no web views. Main thread only.
Subscription showInAppBrowser(const QUrl& url);

} // namespace kestrelon

/*
 * Hands over an address only if it is valid, absolute and not local.
 */
#include "platform/OpenUrl.h"

#include <QDesktopServices>

namespace kestrelon {

bool openUrl(const QUrl& url) {
    return url.isValid() && !url.isRelative() && !url.isLocalFile() && QDesktopServices::openUrl(url);
}

} // namespace kestrelon

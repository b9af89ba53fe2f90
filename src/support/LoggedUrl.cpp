#include "support/LoggedUrl.h"

namespace kestrelon {

QString loggedUrl(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

QString loggedUrl(const QString& text) {
    const QUrl url(text);
    return url.userInfo().isEmpty() ? text : loggedUrl(url);
}

} // namespace kestrelon

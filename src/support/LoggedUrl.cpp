#include "support/LoggedUrl.h"

#include <QRegularExpression>

namespace kestrelon {

QString loggedUrl(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

QString loggedUrl(const QString& text) {
    const QUrl url(text);
    if (!url.isValid()) {
        // What would be its user information: all of its authority up to the last "@".
        static const QRegularExpression userInfo("//[^/?#]*@");
        return QString(text).replace(userInfo, "//");
    }
    return url.userInfo().isEmpty() ? text : loggedUrl(url);
}

} // namespace kestrelon

#include "platform/LoggedUrl.h"

#include <QRegularExpression>

namespace kestrelon {
namespace {

// What would be the user information of an address anywhere in the text: all of an authority up to its last "@", as
// written or percent-encoded, as it is in the query of another address.
// They are never destroyed: a thread may still log an address while the process exits.
QString withoutUserInfo(QString text) {
    static const QRegularExpression& written = *new QRegularExpression("//[^/?#]*@");
    static const QRegularExpression& encoded =
        *new QRegularExpression("%2F%2F(?:(?!%2F|%3F|%23)[^/?#&])*%40", QRegularExpression::CaseInsensitiveOption);
    return text.replace(written, "//").replace(encoded, "%2F%2F");
}

} // namespace

QString loggedUrl(const QUrl& url) {
    return withoutUserInfo(url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded));
}

QString loggedUrl(const QString& text) {
    const QString logged = withoutUserInfo(text);
    const QUrl url(logged);
    return url.isValid() && !url.userInfo().isEmpty() ? loggedUrl(url) : logged;
}

} // namespace kestrelon

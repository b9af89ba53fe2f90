/*
 * Takes decoded pieces out of a URL, splitting it before anything is decoded.
 */
#include "support/UrlParts.h"

#include <QUrlQuery>

namespace kestrelon {

QStringList pathComponents(const QUrl& url) {
    // Split while still encoded: "/a%2Fb/c" gives "a/b" and "c", not three pieces.
    QStringList components = url.path(QUrl::FullyEncoded).split('/', Qt::SkipEmptyParts);
    for (QString& component : components)
        component = QUrl::fromPercentEncoding(component.toUtf8());
    return components;
}

std::optional<QString> URLQueryValue(const QUrl& url, const QString& name) {
    const QString value = QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded);
    return value.isNull() ? std::nullopt : std::optional(value);
}

} // namespace kestrelon

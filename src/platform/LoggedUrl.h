#pragma once

#include <QUrl>

namespace kestrelon {

// An address as log lines give it: without its user name and password, which are often a secret, nor those of an
// address in its query, such as the page that a link names as its origin.
QString loggedUrl(const QUrl& url);
// A text that may hold addresses loses only their user information; any other text is left as it is.
QString loggedUrl(const QString& text);

} // namespace kestrelon

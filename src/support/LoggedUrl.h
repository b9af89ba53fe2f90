#pragma once

#include <QUrl>

namespace kestrelon {

// An address as log lines give it: without its user name and password, which are often a secret.
QString loggedUrl(const QUrl& url);
// A text that may hold an address loses only the user information of that address; any other text is left as it is.
QString loggedUrl(const QString& text);

} // namespace kestrelon

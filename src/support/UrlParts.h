#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrelon {

// The decoded pieces between the slashes, without the empty ones. An escaped slash stays inside its piece.
QStringList pathComponents(const QUrl& url);

// The decoded value of the first query item of that name. None when there is no such item, or it has no "=".
std::optional<QString> URLQueryValue(const QUrl& url, const QString& name);

} // namespace kestrelon

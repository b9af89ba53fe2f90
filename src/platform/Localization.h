#pragma once

#include <QString>

namespace kestrelon {

// Looks a text up in the host's translators, under the context "KestrelonEngagement".
QString localized(const QString& key);

// The same for a text with numbers. A translation takes them in turn as "%lld", or in any order as "%1$lld", "%2$lld".
QString localized(const QString& key, std::initializer_list<qint64> numbers);

} // namespace kestrelon

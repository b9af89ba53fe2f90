#pragma once

#include <QString>

namespace kestrelon {

// Looks a text up in the host's translators, under the context "KestrelonEngagement".
QString localized(const QString& key);

} // namespace kestrelon

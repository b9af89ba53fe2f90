#pragma once

#include <QString>

namespace kestrelon {

// The path of a file compiled into the library: "engagement.js", "fonts/<file>" or "images/<file>". Any thread.
QString resourcePath(const QString& name);

} // namespace kestrelon

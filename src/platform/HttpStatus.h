#pragma once

#include <QString>

namespace kestrelon::Http {

// The standard phrase of a status code, or the name of its class for a rare one. Servers need not send any.
QString reasonPhrase(int status);

} // namespace kestrelon::Http

#pragma once

#include <QString>

namespace kestrelon {

// The platform, system, device, locale and host version as a JSON object of texts. Any thread.
QString deviceProperties();

// The hardware's name, or the generic one when the system gives none.
QString deviceModelIdentifier();

} // namespace kestrelon

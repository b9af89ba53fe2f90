#pragma once

#include <QString>

#include <optional>

namespace kestrelon {

// Nothing unless the bytes are well-formed UTF-8 to their end. A leading byte order mark is dropped.
std::optional<QString> decodeUtf8(QByteArrayView bytes);

} // namespace kestrelon

/*
 * Decodes strictly, where `fromUtf8` alone would substitute replacement characters.
 */
#include "support/Utf8.h"

namespace kestrelon {

std::optional<QString> decodeUtf8(QByteArrayView bytes) {
    return bytes.isValidUtf8() ? std::optional(QString::fromUtf8(bytes)) : std::nullopt;
}

} // namespace kestrelon

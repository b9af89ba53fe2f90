#pragma once

#include <QString>

#include <optional>

namespace kestrelon {

// A user id or device id that can be booted with: the id as it was given, unless it is blank.
inline std::optional<QString> usableId(const std::optional<QString>& id) {
    return id && !id->trimmed().isEmpty() ? id : std::nullopt;
}

} // namespace kestrelon

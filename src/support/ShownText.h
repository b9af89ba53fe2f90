#pragma once

#include "support/Graphemes.h"

#include <QString>

#include <optional>

namespace kestrelon {

// More than any nudge's text needs, and little enough to be laid out between two frames even as one long word, for
// which the platform's line breaking takes time that grows with the square of its length.
inline constexpr qsizetype maxShownTextLength = 10'000;

// The part of a text that is laid out and shown: all of it, or its start with an ellipsis. The cut falls between two
// graphemes, so no flag, joined emoji or letter with its marks is split. Only views cut: the records of a nudge keep
// every text whole, since they go back to the engine.
inline QString shownText(const QString& text) {
    if (text.size() <= maxShownTextLength)
        return text;
    return text.left(graphemeStartBefore(text, maxShownTextLength)) + QChar(0x2026);
}

inline std::optional<QString> shownText(const std::optional<QString>& text) {
    return text ? std::optional(shownText(*text)) : std::nullopt;
}

} // namespace kestrelon

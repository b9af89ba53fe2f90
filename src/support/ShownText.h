#pragma once

#include <QString>

#include <optional>

namespace kestrelon {

// More than any nudge's text needs, and little enough to be laid out between two frames even as one long word, for
// which the platform's line breaking takes time that grows with the square of its length.
inline constexpr qsizetype maxShownTextLength = 10'000;

// The part of a text that is laid out and shown: all of it, or its start with an ellipsis. A pair of surrogates is
// never split. Nudges are cut as they are decoded, on the engine's thread, so that the main thread never even copies
// the rest; views cut whatever else they are given.
inline QString shownText(const QString& text) {
    if (text.size() <= maxShownTextLength)
        return text;
    const qsizetype end = maxShownTextLength - (text.at(maxShownTextLength - 1).isHighSurrogate() ? 1 : 0);
    return text.left(end) + QChar(0x2026);
}

inline std::optional<QString> shownText(const std::optional<QString>& text) {
    return text ? std::optional(shownText(*text)) : std::nullopt;
}

} // namespace kestrelon

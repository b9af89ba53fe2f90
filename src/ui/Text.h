#pragma once

#include "ui/View.h"

namespace kestrelon {

// Plain text in the inherited font, colour, alignment, line spacing and line limit. It wraps at the offered width
// and is always as high as its lines: only a line limit cuts it, with an ellipsis.
View Text(const QString& text);

struct TextSpan {
    QString text;
    std::optional<QFont::Weight> weight = {};
};

// One text whose parts differ in weight.
View StyledText(const std::vector<TextSpan>& spans);

// `Text` of the host's translation of `key`, or of the key itself.
View LocalizedText(const char* key);

} // namespace kestrelon

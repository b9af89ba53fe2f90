#pragma once

#include <QColor>
#include <QFont>

#include <array>
#include <optional>

namespace kestrelon {

// The look of a Markdown text. Code, quotes, lists and tables take theirs from `font` and `textColor`.
struct MarkdownTheme {
    struct Heading {
        QFont font;
        // Absent keeps the inherited line spacing.
        std::optional<double> lineSpacing = {};

        bool operator==(const Heading&) const = default;
    };

    QFont font;
    QColor textColor;
    QColor linkColor;
    QFont::Weight strongWeight = QFont::DemiBold;
    // Levels 1 to 3. Any other heading is `font`, scaled by its level, in `strongWeight`.
    std::array<std::optional<Heading>, 3> headings = {};

    bool operator==(const MarkdownTheme&) const = default;
};

// The space to put between the lines of a font to make them `lineHeight` times its size apart; never negative.
double lineSpacingFor(const QFont& font, double lineHeight);

} // namespace kestrelon

#pragma once

#include "ui/Environment.h"

#include <QTextLayout>

namespace kestrelon::ui {

// Everything that decides where a text's glyphs go.
struct TextContent {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont font;
    std::optional<int> lineLimit;
    double lineSpacing = 0;

    bool operator==(const TextContent&) const = default;
};

// A text broken into lines for one width. All lines are as high as the font's own, whatever fonts stand in for
// missing glyphs.
class TextBlock {
public:
    TextBlock(const TextContent& content, double width);

    // Rounded up to whole pixels. The width is that of the longest line.
    QSizeF size() const { return size_; }

    // Whether more width would change anything.
    bool isWrapped() const { return isWrapped_; }

    // In the painter's pen. Lines are aligned within `bounds`.
    void draw(QPainter& painter, const QRectF& bounds, TextAlignment alignment) const;

private:
    // Returns whether all of the text has found room.
    bool breakLines(const TextContent& content, double width);
    void elideLastLine(double width);

    QTextLayout layout_;
    QSizeF size_;
    bool isWrapped_ = false;
};

} // namespace kestrelon::ui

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

    // Whether the text runs from the right, as its first strong letter does.
    bool isRightToLeft() const { return isRightToLeft_; }

    // The part of the room beside a line that goes to its left, for lines aligned so in a layout of that direction.
    double slackShare(TextAlignment alignment, Qt::LayoutDirection layoutDirection) const;

    // In the painter's pen. Lines are aligned within `bounds`.
    void draw(QPainter& painter, const QRectF& bounds, TextAlignment alignment,
              Qt::LayoutDirection layoutDirection) const;

private:
    // Returns whether all of the text has found room.
    bool breakLines(const TextContent& content, double width);
    void elideLastLine(double width);

    QTextLayout layout_;
    bool isRightToLeft_ = false;
    QSizeF size_;
    bool isWrapped_ = false;
};

} // namespace kestrelon::ui

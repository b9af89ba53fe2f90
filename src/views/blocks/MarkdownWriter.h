#pragma once

#include "views/blocks/MarkdownTheme.h"

#include <QHash>
#include <QImage>

class QTextDocument;

namespace kestrelon {

struct MarkdownElement;

struct MarkdownStyle {
    MarkdownTheme theme;
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineSpacing = 0;

    bool operator==(const MarkdownStyle&) const = default;
};

// The images that have arrived, by address. A null one has failed and stands as its description.
using MarkdownImages = QHash<QString, QImage>;

// What belongs to a written text and a `QTextDocument` cannot hold, by positions in that document.
struct MarkdownExtras {
    // Drawn beside or behind the blocks from `first` to `last`.
    struct Ornament {
        enum class Kind { quoteBar, codePlate, rule, listMarker, checkbox };

        Kind kind;
        int first;
        int last;
        double left;
        // The characters of a list marker; the symbol of a checkbox.
        QString text = {};
    };
    struct Link {
        QString address;
        int start;
        int end;
    };
    struct Picture {
        int position;
        QSizeF size;
        double left;
    };

    static constexpr double codePadding = 8;

    std::vector<Ornament> ornaments;
    std::vector<Link> links;
    std::vector<Picture> pictures;
    QStringList imageSources;
    // The line spacing that the document leaves under its last line.
    double trailingSpace = 0;
    // Tables, rules and code blocks take all the width there is.
    bool fillsWidth = false;
    // The text runs from the right, so its indents and ornaments are measured from the right edge: `left` is that
    // distance.
    bool isRightToLeft = false;
};

// Fills an empty document. The indents are on the right when `isRightToLeft`.
MarkdownExtras writeMarkdown(QTextDocument& document, const MarkdownElement& root, const MarkdownStyle& style,
                             const MarkdownImages& images, bool isRightToLeft);

} // namespace kestrelon

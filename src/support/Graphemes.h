#pragma once

#include <QString>

namespace kestrelon {

// Characters as the user sees them: a flag or a family emoji is one.
qsizetype graphemeCount(const QString& text);

// The first, or last, `count` graphemes; the whole text if it has no more.
QString truncatedPrefix(const QString& text, qsizetype count);
QString truncatedSuffix(const QString& text, qsizetype count);

// Looks at no more of the text than it takes to tell.
bool hasMoreGraphemesThan(const QString& text, qsizetype count);

// The position of the last grapheme boundary at or before `position`, found from the text up to there and the
// character after: the cost does not grow with the rest of the text.
qsizetype graphemeStartBefore(const QString& text, qsizetype position);

// The grapheme count of a text that changes a little at a time, as an answer does while it is typed. Only what
// follows the change is counted again; the part before it is compared, not counted.
class GraphemeTally {
public:
    qsizetype count(const QString& text);
    // How many code units the last `count` counted, of the old text and the new: for tests.
    qsizetype lastCounted() const { return lastCounted_; }

private:
    QString text_;
    qsizetype count_ = 0;
    qsizetype lastCounted_ = 0;
};

} // namespace kestrelon

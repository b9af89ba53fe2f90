#include "support/Graphemes.h"

#include <QTextBoundaryFinder>

namespace kestrelon {

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString truncatedPrefix(const QString& text, qsizetype count) {
    if (count >= text.size())
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (; count > 0 && finder.position() < text.size(); --count)
        finder.toNextBoundary();
    return text.left(finder.position());
}

QString truncatedSuffix(const QString& text, qsizetype count) {
    return text.mid(truncatedPrefix(text, graphemeCount(text) - count).size());
}

} // namespace kestrelon

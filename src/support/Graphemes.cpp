#include "support/Graphemes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kestrelon {
namespace {

QTextBoundaryFinder graphemeFinder(QString text) {
    // Qt 6.4 cuts a flag in two when it follows another emoji, so it is shown an accented letter of the same length.
    static const QRegularExpression flag(R"([\x{1F1E6}-\x{1F1FF}]{2})");
    return {QTextBoundaryFinder::Grapheme, text.replace(flag, u"x\u0300\u0300\u0300"_qs)};
}

} // namespace

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder = graphemeFinder(text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString truncatedPrefix(const QString& text, qsizetype count) {
    if (count >= text.size())
        return text;
    QTextBoundaryFinder finder = graphemeFinder(text);
    for (; count > 0 && finder.position() < text.size(); --count)
        finder.toNextBoundary();
    return text.left(finder.position());
}

qsizetype graphemeStartBefore(const QString& text, qsizetype position) {
    if (position <= 0)
        return 0;
    if (position >= text.size())
        return text.size();
    // Whether a character begins a grapheme depends on those before it and on the one code point after.
    QTextBoundaryFinder finder = graphemeFinder(text.left(position + 2));
    finder.setPosition(position);
    return finder.isAtBoundary() ? position : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
}

QString truncatedSuffix(const QString& text, qsizetype count) {
    return text.mid(truncatedPrefix(text, graphemeCount(text) - count).size());
}

} // namespace kestrelon

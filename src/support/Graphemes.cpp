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
    // Below the combining marks, every character but a carriage return stands alone, and so does a unified ideograph:
    // a long answer in those scripts is counted without the finder, which costs many times more.
    const auto standsAlone = [](char16_t unit) {
        return (unit < 0x300 && unit != u'\r') || (unit >= 0x4E00 && unit <= 0x9FFF);
    };
    const auto* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    const char16_t* simple = begin;
    while (simple != end && standsAlone(*simple))
        ++simple;
    if (simple == end)
        return text.size();
    // The character before the first other one may be joined with it.
    const qsizetype alone = std::max<qsizetype>(simple - begin - 1, 0);
    QTextBoundaryFinder finder = graphemeFinder(text.sliced(alone));
    qsizetype count = alone;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString truncatedPrefix(const QString& text, qsizetype count) {
    if (count >= text.size())
        return text;
    // Only as much of the text as the graphemes could take is looked at, so that the cost does not grow with the rest.
    // A boundary is known once the code point after it is in sight.
    for (qsizetype window = 4 * count + 8;; window *= 2) {
        const bool isWhole = window >= text.size();
        // A surrogate cut in two would keep the flags from being found.
        if (!isWhole && text.at(window - 1).isHighSurrogate())
            ++window;
        QTextBoundaryFinder finder = graphemeFinder(isWhole ? text : text.left(window));
        qsizetype left = count;
        for (; left > 0 && finder.position() < finder.string().size(); --left)
            finder.toNextBoundary();
        if (isWhole || (left == 0 && finder.position() + 2 <= window))
            return text.left(finder.position());
    }
}

bool hasMoreGraphemesThan(const QString& text, qsizetype count) {
    return text.size() > count && truncatedPrefix(text, count).size() < text.size();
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

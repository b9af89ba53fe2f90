#include "support/Graphemes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cstring>

namespace kestrelon {
namespace {

// Below the combining marks, every character but a carriage return stands alone, and so does a unified ideograph.
bool standsAlone(char16_t unit) {
    return (unit < 0x300 && unit != u'\r') || (unit >= 0x4E00 && unit <= 0x9FFF);
}

qsizetype commonPrefixLength(const QString& one, const QString& other) {
    const qsizetype length = std::min(one.size(), other.size());
    constexpr qsizetype chunk = 4096;
    qsizetype at = 0;
    while (at + chunk <= length &&
           std::memcmp(one.constData() + at, other.constData() + at, chunk * sizeof(QChar)) == 0)
        at += chunk;
    while (at < length && one[at] == other[at])
        ++at;
    return at;
}

// A position before `end` between two characters that stand alone, which is a boundary whatever comes before or
// after, or 0. Looks back a few characters only.
qsizetype restartBefore(const QString& text, qsizetype end) {
    constexpr qsizetype lookBack = 64;
    const auto* const units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype at = std::min(end, text.size()) - 1; at >= 1 && at >= end - lookBack; --at) {
        if (standsAlone(units[at - 1]) && standsAlone(units[at]))
            return at;
    }
    return 0;
}

QTextBoundaryFinder graphemeFinder(QString text) {
    // Qt 6.4 cuts a flag in two when it follows another emoji, so it is shown an accented letter of the same length.
    static const QRegularExpression flag(R"([\x{1F1E6}-\x{1F1FF}]{2})");
    return {QTextBoundaryFinder::Grapheme, text.replace(flag, u"x\u0300\u0300\u0300"_qs)};
}

} // namespace

qsizetype graphemeCount(const QString& text) {
    // A long answer in the scripts whose characters stand alone is counted without the finder, which costs many times
    // more.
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

qsizetype GraphemeTally::count(const QString& text) {
    if (text.constData() == text_.constData() && text.size() == text_.size())
        return lastCounted_ = 0, count_;
    // Everything before the restart is the same in both texts, and so are its boundaries: a boundary depends only on
    // what precedes it and on the character after it, and both stand alone and come before the first difference.
    const qsizetype differsAt = commonPrefixLength(text_, text);
    if (differsAt == text.size() && differsAt == text_.size()) {
        text_ = text;
        return lastCounted_ = 0, count_;
    }
    const qsizetype restart = restartBefore(text_, differsAt);
    const QString oldTail = text_.sliced(restart);
    const QString newTail = text.sliced(restart);
    count_ = count_ - graphemeCount(oldTail) + graphemeCount(newTail);
    lastCounted_ = oldTail.size() + newTail.size();
    text_ = text;
    return count_;
}

} // namespace kestrelon

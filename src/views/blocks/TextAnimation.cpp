/*
 * Reveals a text either at once or grapheme by grapheme on a main queue timer. Typing counts only
 * what a reader sees: the text is split into plain runs and links, lengths are taken from the
 * visible parts, and each prefix is put together again as valid link Markdown.
 */
#include "views/blocks/TextAnimation.h"

#include "platform/MainQueue.h"
#include "support/Graphemes.h"

namespace kestrelon {
namespace {

// A stretch of plain text, or the text of a link.
struct Run {
    QString text;
    std::optional<QString> target;
};

// Brackets neither nest nor escape: the first "]" and the first ")" close a link.
std::vector<Run> splitAtLinks(const QString& text) {
    std::vector<Run> runs;
    qsizetype plainStart = 0;
    for (qsizetype open = text.indexOf('['); open >= 0;) {
        const qsizetype close = text.indexOf(']', open);
        if (close < 0)
            break;
        // A bracket pair without "(" right behind it is plain text, so the search goes on while
        // `plainStart` stays put.
        if (!QStringView(text).sliced(close + 1).startsWith('(')) {
            open = text.indexOf('[', close);
            continue;
        }
        const qsizetype end = text.indexOf(')', close);
        if (end < 0)
            break;
        runs.push_back({text.sliced(plainStart, open - plainStart)});
        runs.push_back({text.sliced(open + 1, close - open - 1), text.sliced(close + 2, end - close - 2)});
        plainStart = end + 1;
        open = text.indexOf('[', plainStart);
    }
    runs.push_back({text.sliced(plainStart)});
    return runs;
}

} // namespace

void NoAnimation::animate(const QString& text, Update update, Task completion) {
    update(text);
    completion();
}

qsizetype TypewriterAnimation::visibleLength(const QString& text) {
    qsizetype length = 0;
    for (const Run& run : splitAtLinks(text))
        length += graphemeCount(run.text);
    return length;
}

// For "a [b](c) d" a count of 3 gives "a [b](c)". A link whose text isn't reached yet adds
// nothing, not even its brackets.
QString TypewriterAnimation::visiblePrefix(const QString& text, qsizetype count) {
    QString prefix;
    for (const Run& run : splitAtLinks(text)) {
        const QString part = truncatedPrefix(run.text, count);
        if (part.isEmpty())
            continue;
        prefix += run.target ? '[' + part + "](" + *run.target + ')' : part;
        count -= graphemeCount(part);
    }
    return prefix;
}

void TypewriterAnimation::animate(const QString& text, Update update, Task completion) {
    // Stops an earlier reveal, whose completion is then not called.
    timer_.cancel();
    if (text.isEmpty())
        return NoAnimation().animate(text, std::move(update), std::move(completion));

    const qsizetype total = visibleLength(text);
    timer_ = MainQueue::every(timeInterval, [=, this, typed = qsizetype(0)]() mutable {
        // Three graphemes take four ticks: two prefixes, the original text, then the completion.
        // The original is passed at the end instead of a rebuilt prefix.
        if (++typed <= total)
            return update(typed < total ? visiblePrefix(text, typed) : text);
        timer_.cancel();
        // A text such as "[](x)" has no visible grapheme, so no tick above has delivered it.
        if (total == 0)
            update(text);
        completion();
    });
}

std::unique_ptr<TextAnimation> TextAnimationFactory::make(const std::optional<QString>& type) {
    if (type == "typewriter")
        return std::make_unique<TypewriterAnimation>();
    return std::make_unique<NoAnimation>();
}

} // namespace kestrelon

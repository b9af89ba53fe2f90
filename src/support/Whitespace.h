#pragma once

#include <QString>

namespace kestrelon {

// `text` without the characters at its two ends that `isTrimmed` accepts.
template <class Predicate>
QString trimmedOf(QStringView text, Predicate isTrimmed) {
    while (!text.isEmpty() && isTrimmed(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isTrimmed(text.back()))
        text.chop(1);
    return text.toString();
}

// Trims spaces and tabs but, unlike `QString::trimmed`, no line breaks.
inline QString trimmedOfBlanks(QStringView text) {
    return trimmedOf(text, [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; });
}

} // namespace kestrelon

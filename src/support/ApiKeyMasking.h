#pragma once

#include "support/Graphemes.h"

namespace kestrelon {

// A "*" for each character but the last four. A key of no more than four is hidden altogether.
inline QString maskedApiKey(const QString& apiKey) {
    constexpr qsizetype maxShown = 4;
    const qsizetype length = graphemeCount(apiKey);
    const qsizetype shown = length > maxShown ? maxShown : 0;
    return QString(length - shown, u'*') + truncatedSuffix(apiKey, shown);
}

} // namespace kestrelon

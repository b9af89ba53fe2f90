#pragma once

#include "platform/UserDefaults.h"

namespace kestrelon::test {

// Every key of the store, in the order in which localStorage lists them.
template <typename Defaults>
QStringList storedKeys(Defaults&& defaults) {
    QStringList keys;
    for (qsizetype index = 0; const auto key = defaults.key(index); ++index)
        keys << *key;
    return keys;
}

} // namespace kestrelon::test

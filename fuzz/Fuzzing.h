#pragma once

#include <QString>

// A fuzzer is one definition of `fuzzOne`. It runs under a QApplication without a display, on a frozen clock. An error
// in the SDK's log is a finding, like a crash.
namespace kestrelon::fuzz {

void fuzzOne(const QString& input);

// Ends the run with a finding unless the promise holds.
void require(bool holds, const QString& promise);

} // namespace kestrelon::fuzz

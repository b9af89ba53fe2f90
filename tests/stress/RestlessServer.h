#pragma once

#include "stress/Dice.h"

#include <QStringList>

namespace kestrelon::test {

class LoopbackServer;

// Serves the demo's nudges and their media. An answer may fail, make the user a test user, lack some nudges, or have
// absurd numbers in its theme and its nudges.
void serveAtRandom(LoopbackServer& server, Dice dice);

// The flag keys of those nudges. Their variant ids count from 1.
const QStringList& demoNudgeKeys();

} // namespace kestrelon::test

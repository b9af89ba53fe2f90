#pragma once

#include "stress/Dice.h"

class QWidget;

namespace kestrelon::test {

// One click, drag, turn of the wheel or key in a window, sent as the window system would. Most of them aim at one of
// the SDK's controls, if there is any.
void useAtRandom(QWidget& window, Dice& dice);

} // namespace kestrelon::test

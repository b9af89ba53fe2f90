#pragma once

#include <QJsonObject>

// Keys to lay over a card's form factor.
namespace kestrelon::test {

inline QJsonObject fixedLength(double value) {
    return {{"type", "fixed"}, {"value", value}};
}

inline QJsonObject cardMargin(int top, int right, int bottom, int left) {
    return {{"top", top}, {"right", right}, {"bottom", bottom}, {"left", left}};
}

} // namespace kestrelon::test

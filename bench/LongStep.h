#pragma once

#include <QJsonObject>

class QWidget;

// A step of 50 blocks, twice: ten times a paragraph of Markdown, a rating, a choice, a short answer and a button.
namespace kestrelon::bench {

constexpr auto longStepKey = "long-step";

QJsonObject longStepNudge();

// The same in stock widgets, over the dimmed window, in a scroll area since it is taller than the window.
QWidget* showPlainLongStep(QWidget& window);

} // namespace kestrelon::bench

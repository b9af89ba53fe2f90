#pragma once

#include <QJsonObject>

class QWidget;

// One survey modal, twice: a title, a close button, a scale from 0 to 10, four choices, a long answer and a button.
namespace kestrelon::bench {

constexpr auto surveyKey = "feedback";

QJsonObject surveyNudge();

// The same in stock widgets, over the dimmed window. It is spared the rounded corners and the shadow.
QWidget* showPlainSurvey(QWidget& window);

} // namespace kestrelon::bench

/*
 * Describes one survey twice from the same constants: surveyNudge() as JSON for the SDK,
 * showPlainSurvey() as stock widgets for the floor. Texts and choices changed here reach both, but
 * the order of the blocks is written out in surveyNudge() and again in card(), and the two have to
 * be kept in step.
 */
#include "Survey.h"

#include "Dimmed.h"

#include "harness/NudgeFixtures.h"
#include "ui/Fonts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kestrelon::bench {
namespace {

constexpr auto title = "How are we doing?";
constexpr auto scaleQuestion = "How likely are you to recommend us to a friend?";
constexpr auto lowerLabel = "Not likely";
constexpr auto upperLabel = "Very likely";
// The scale includes both 0 and this, so it has 11 buttons.
constexpr int highestScore = 10;
constexpr auto choiceQuestion = "What do you use most?";
constexpr auto textQuestion = "What should we improve first?";
constexpr auto prompt = "Tell us in a sentence or two";
constexpr auto submit = "Send";

QStringList choices() {
    return {"Trail search", "Offline maps", "Weather", "Trip planner"};
}

QLabel* heading(const QString& text, double size) {
    auto* label = new QLabel(text);
    label->setFont(systemFont(size, QFont::Medium));
    label->setWordWrap(true);
    return label;
}

QToolButton* smallButton(const QString& text) {
    auto* button = new QToolButton;
    button->setText(text);
    return button;
}

QLayout* ends(QWidget* leading, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    // The stretch gives the leading widget all the spare width and pushes the trailing one to the
    // right edge.
    row->addWidget(leading, 1);
    row->addWidget(trailing);
    return row;
}

QLayout* scale() {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (int score = 0; score <= highestScore; ++score)
        row->addWidget(smallButton(QString::number(score)));
    return row;
}

QWidget* card() {
    QVBoxLayout* column = nullptr;
    auto* card = plainCard(column);
    column->addLayout(ends(heading(title, 18), smallButton("×")));
    column->addWidget(heading(scaleQuestion, 14));
    column->addLayout(scale());
    column->addLayout(ends(new QLabel(lowerLabel), new QLabel(upperLabel)));
    column->addWidget(heading(choiceQuestion, 14));
    // The radio buttons get the card as their common parent, which is what makes them exclude one
    // another.
    for (const QString& choice : choices())
        column->addWidget(new QRadioButton(choice));
    column->addWidget(heading(textQuestion, 14));
    auto* answer = new QPlainTextEdit;
    answer->setPlaceholderText(prompt);
    column->addWidget(answer);
    column->addWidget(new QPushButton(submit));
    return card;
}

} // namespace

QJsonObject surveyNudge() {
    using namespace test;
    // The paste probe looks for "wish" in the first step to swap in a short answer, so a new name
    // or a move to another step has to be followed there.
    const QList<QJsonObject> blocks{
        ratingJson("score", "nps", highestScore,
                   {{"label", scaleQuestion}, {"lowerLabel", lowerLabel}, {"upperLabel", upperLabel}}),
        listJson("feature", choices(), {{"label", choiceQuestion}}),
        longTextJson("wish", {{"label", textQuestion}, {"prompt", prompt}}),
        buttonJson(submit),
    };
    // The flagKey is what a caller passes to the SDK's show(). The variantId differs from the 1001
    // of the long step and of the short-answer copy.
    return nudgeJson({stepJson(modalJson(), blocks, {{"title", title}})},
                     {{"variantId", 1000},
                      {"flagKey", surveyKey},
                      {"type", "survey"},
                      {"triggerConfig", QJsonObject{{"type", "none"}}}});
}

QWidget* showPlainSurvey(QWidget& window) {
    // Centred vertically, the card keeps its preferred height instead of filling the layer, while
    // it still takes the full width between the margins.
    return showDimmed(window, card(), Qt::AlignVCenter);
}

} // namespace kestrelon::bench

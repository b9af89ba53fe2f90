/*
 * Describes one long step twice from the same texts, as JSON for the SDK and as stock widgets for
 * the floor. Both versions loop over groupCount and take their wording from the helpers here, so a
 * change to a text or a count reaches both. A change in the order or kind of blocks has to be made
 * in longStepNudge() and plainGroup() alike.
 */
#include "LongStep.h"

#include "Dimmed.h"

#include "harness/NudgeFixtures.h"
#include "ui/Fonts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

namespace kestrelon::bench {
namespace {

constexpr int groupCount = 10;
constexpr int highestScore = 5;

// Groups count from 0 and the texts from 1, so group 0 reads "Part 1".
QString paragraph(int group) {
    return QString("**Part %1.** Our trails are *rated* by people who walked them. Tell us how this one went.")
        .arg(group + 1);
}

QString question(int group) {
    return QString("How was trail %1?").arg(group + 1);
}

QStringList choices() {
    return {"Too short", "Just right", "Too long"};
}

constexpr auto prompt = "Anything else?";

QString buttonLabel(int group) {
    return QString("Next part %1").arg(group + 1);
}

QWidget* plainGroup(int group) {
    // Each group needs a parent of its own: radio buttons exclude one another among siblings, so
    // with one common parent a choice in one group would clear that of another.
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    // The card already has margins. With none here and the card's own spacing of 12, the gap
    // between two groups equals the gaps within one.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* text = new QLabel(paragraph(group));
    // Without this the label would show the asterisks, as QLabel does not detect Markdown by
    // itself.
    text->setTextFormat(Qt::MarkdownText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* label = new QLabel(question(group));
    label->setFont(systemFont(14, QFont::Medium));
    column->addWidget(label);
    auto* scale = new QHBoxLayout;
    for (int score = 1; score <= highestScore; ++score) {
        auto* button = new QToolButton;
        button->setText(QString::number(score));
        scale->addWidget(button);
    }
    column->addLayout(scale);
    for (const QString& choice : choices())
        column->addWidget(new QRadioButton(choice));
    auto* answer = new QLineEdit;
    answer->setPlaceholderText(prompt);
    column->addWidget(answer);
    column->addWidget(new QPushButton(buttonLabel(group)));
    return widget;
}

} // namespace

QJsonObject longStepNudge() {
    using namespace test;
    QList<QJsonObject> blocks;
    for (int group = 0; group < groupCount; ++group) {
        // Keeps the names of the answers apart: group 0 has rating0, choice0 and answer0, group 9
        // has rating9, choice9 and answer9.
        const QString suffix = QString::number(group);
        blocks << markdownJson(paragraph(group))
               << ratingJson("rating" + suffix, "numbers", highestScore, {{"label", question(group)}})
               << listJson("choice" + suffix, choices()) << shortTextJson("answer" + suffix, {{"prompt", prompt}})
               << buttonJson(buttonLabel(group));
    }
    return nudgeJson({stepJson(modalJson(), blocks, {{"title", "Your walks"}})},
                     {{"variantId", 1001},
                      {"flagKey", longStepKey},
                      {"type", "survey"},
                      {"triggerConfig", QJsonObject{{"type", "none"}}}});
}

QWidget* showPlainLongStep(QWidget& window) {
    QVBoxLayout* column = nullptr;
    auto* card = plainCard(column);
    auto* title = new QLabel("Your walks");
    title->setFont(systemFont(18, QFont::Medium));
    column->addWidget(title);
    for (int group = 0; group < groupCount; ++group)
        column->addWidget(plainGroup(group));
    auto* scrollArea = new QScrollArea;
    scrollArea->setWidget(card);
    // Lets the card take the width of the viewport, so that its paragraphs wrap there and the rest
    // scrolls vertically.
    scrollArea->setWidgetResizable(true);
    return showDimmed(window, scrollArea);
}

} // namespace kestrelon::bench

#pragma once

#include "model/ContentBlock.h"
#include "model/FormFactor.h"
#include "model/Goal.h"

namespace kestrelon {

class SurveyResponseStore;

struct NudgeStep {
    qint64 id = 0;
    QString title;
    QList<ContentBlock> content;
    FormFactor formFactor;
    std::optional<AnyGoal> goal;

    bool hasMedia() const;
    // Whether the first block that is neither a button nor blank Markdown (nor media, if skipped) is Markdown.
    bool startsWithMarkdown(bool skippingMedia) const;

    // The uuids of the questions that must be answered, in block order.
    QStringList requiredSurveyBlockIds() const;
    // The first message of any question, required or not.
    std::optional<QString> firstValidationMessage() const;
    // What to say when a held-back button is tapped: preferably the message of a question that lacks its answer.
    std::optional<QString> validationMessage(const SurveyResponseStore& store) const;

    static NudgeStep decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const NudgeStep&) const = default;
};

} // namespace kestrelon

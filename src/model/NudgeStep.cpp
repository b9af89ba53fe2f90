/*
 * Answers questions about the content blocks of a step, above all which survey questions need an
 * answer and what to say when one is lacking, and converts the step from and to JSON.
 * `validationMessage` joins the helpers: it collects the required ids, asks the response store
 * which are unanswered and looks up a message among the blocks. Nothing is cached, so results
 * follow the current `content`.
 */
#include "model/NudgeStep.h"

#include "model/SurveyResponseStore.h"
#include "support/JsonReader.h"
#include "support/JsonWriter.h"

#include <algorithm>

namespace kestrelon {

namespace {

// Empty in two cases: the block has no validation, or its validation has no message.
std::optional<QString> messageOf(const ContentBlock& block) {
    const auto validation = block.validation();
    return validation ? validation->required.message : std::nullopt;
}

} // namespace

bool NudgeStep::hasMedia() const {
    return std::ranges::any_of(content, &ContentBlock::isMedia);
}

// Take a button, a Markdown block of spaces, an image and then "Hello". With media skipped the
// search reaches "Hello" and gives true; otherwise it stops at the image and gives false.
bool NudgeStep::startsWithMarkdown(bool skippingMedia) const {
    const auto first = std::ranges::find_if_not(content, [&](const ContentBlock& block) {
        if (const auto* markdown = block.get<MarkdownBlock>())
            return markdown->meta.value.trimmed().isEmpty();
        return block.is<ButtonBlock>() || (skippingMedia && block.isMedia());
    });
    // The end check must come first: a step with no blocks, or only skipped ones, has nothing to
    // dereference and gives false.
    return first != content.end() && first->is<MarkdownBlock>();
}

QStringList NudgeStep::requiredSurveyBlockIds() const {
    QStringList ids;
    for (const ContentBlock& block : content) {
        if (const auto validation = block.validation(); validation && validation->required.value)
            ids.append(*block.uuid());
    }
    return ids;
}

std::optional<QString> NudgeStep::firstValidationMessage() const {
    for (const ContentBlock& block : content) {
        if (auto message = messageOf(block))
            return message;
    }
    return std::nullopt;
}

std::optional<QString> NudgeStep::validationMessage(const SurveyResponseStore& store) const {
    const QStringList required = requiredSurveyBlockIds();
    const QStringList unanswered = store.requiredUnansweredBlockIds(required);
    // Once everything required is answered, all required questions are tried instead. If A and B
    // are required and only B is unanswered, only B is tried here.
    for (const QString& uuid : unanswered.isEmpty() ? required : unanswered) {
        // The lookup relies on the store returning only ids it was given, since those come from
        // blocks of this step.
        if (auto message = messageOf(*std::ranges::find(content, std::optional(uuid), &ContentBlock::uuid)))
            return message;
    }
    // Reached when none of the questions tried has a message, so the text may then belong to an
    // answered or optional question.
    return firstValidationMessage();
}

// Only the goal may be missing.
NudgeStep NudgeStep::decode(const JsonReader& in) {
    return {
        .id = in.required<qint64>("id"),
        .title = in.required<QString>("title"),
        .content = in.required<QList<ContentBlock>>("content"),
        .formFactor = in.required<FormFactor>("formFactor"),
        .goal = in.optional<AnyGoal>("goal"),
    };
}

QJsonObject NudgeStep::encode() const {
    return jsonObject({{"id", id}, {"title", title}, {"content", content}, {"formFactor", formFactor}, {"goal", goal}});
}

} // namespace kestrelon

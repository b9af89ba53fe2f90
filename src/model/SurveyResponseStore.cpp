/*
 * Holds the answers in one map and lets each getter narrow an entry to the shape it wants. A new
 * answer passes through `setResponse`, which updates the map, announces the answer and then clears
 * the question's flag. Getters return copies, so their results do not change with later answers.
 */
#include "model/SurveyResponseStore.h"

#include "support/Whitespace.h"

namespace kestrelon {

namespace {

template <class Case>
const Case* find(const SurveyResponses& responses, const QString& blockId) {
    // An unknown id and an answer of another shape both give null. The pointer leads into the
    // stored record, so callers copy from it.
    const auto found = responses.find(blockId);
    return found == responses.end() ? nullptr : found->get<Case>();
}

std::optional<qint64> rating(const SurveyResponses& responses, const QString& blockId, SurveyResponseType type) {
    const auto* answer = find<NumberOrNpsResponse>(responses, blockId);
    // Number and nps answers share one record, so the type is compared too: an nps answer of 9 is
    // absent for `numberRating`. A rating of 0 is still present.
    return answer && answer->type == type ? std::optional(answer->value) : std::nullopt;
}

} // namespace

void SurveyResponseStore::setResponse(const SurveyResponse& response) {
    SurveyResponses all = responses.peek();
    all.insert(response.blockId(), response);
    responses.set(std::move(all));

    lastUpdatedResponse.publish(response);

    QSet<QString> highlighted = highlightedBlockIds.peek();
    highlighted.remove(response.blockId());
    highlightedBlockIds.set(std::move(highlighted));
}

std::optional<QString> SurveyResponseStore::textValue(const QString& blockId) const {
    const auto* answer = find<StringResponse>(responses.get(), blockId);
    // A `StringResponse` holds either a text or a position, so a choice gives null here even
    // though it has a label.
    const auto* text = answer ? answer->value.get<QString>() : nullptr;
    return text ? std::optional(*text) : std::nullopt;
}

std::optional<SurveyResponseStore::SingleChoice> SurveyResponseStore::singleChoice(const QString& blockId) const {
    const auto* answer = find<StringResponse>(responses.get(), blockId);
    const auto* position = answer ? answer->value.get<qint64>() : nullptr;
    // Tests the pointer, so position 0 counts as a choice.
    if (!position)
        return std::nullopt;
    return SingleChoice{*position, answer->stringResponse, answer->otherText};
}

std::optional<StringMultiResponse> SurveyResponseStore::multipleChoice(const QString& blockId) const {
    const auto* answer = find<StringMultiResponse>(responses.get(), blockId);
    return answer ? std::optional(*answer) : std::nullopt;
}

std::optional<qint64> SurveyResponseStore::numberRating(const QString& blockId) const {
    return rating(responses.get(), blockId, SurveyResponseType::number);
}

std::optional<qint64> SurveyResponseStore::npsRating(const QString& blockId) const {
    return rating(responses.get(), blockId, SurveyResponseType::nps);
}

QStringList SurveyResponseStore::requiredUnansweredBlockIds(const QStringList& blockIds) const {
    QStringList unanswered = blockIds;
    // Takes the answered ids out of a copy, so the rest keep their order. A choice at position 0
    // has no text and is settled by its presence in the map.
    unanswered.removeIf([this](const QString& blockId) {
        // Blank text is no answer; anything else the user gave is, a multiple choice taken back to none included.
        if (const auto text = textValue(blockId))
            return !trimmedOfBlanks(*text).isEmpty();
        return responses.get().contains(blockId);
    });
    return unanswered;
}

} // namespace kestrelon

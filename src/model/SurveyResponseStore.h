#pragma once

#include "model/SurveyResponse.h"
#include "support/Published.h"

#include <QSet>

namespace kestrelon {

// The answers of one nudge on screen, which its views find as an environment object. Main thread only.
// A view's body that calls a getter is rebuilt when an answer changes.
class SurveyResponseStore {
public:
    struct SingleChoice {
        qint64 value = 0;
        QString stringResponse;
        std::optional<QString> otherText;
    };

    explicit SurveyResponseStore(SurveyResponses responses = {}) : responses(std::move(responses)) {}

    Published<SurveyResponses> responses;
    // Published on every `setResponse`, also for an equal answer, and after `responses` has it.
    Published<std::optional<SurveyResponse>> lastUpdatedResponse;
    // The required questions that are flagged as unanswered.
    Published<QSet<QString>> highlightedBlockIds;

    // Replaces the question's answer and clears its flag. Whoever calls must keep the store alive meanwhile.
    void setResponse(const SurveyResponse& response);

    // Each is absent without an answer, or with one of another shape.
    std::optional<QString> textValue(const QString& blockId) const;
    std::optional<SingleChoice> singleChoice(const QString& blockId) const;
    std::optional<StringMultiResponse> multipleChoice(const QString& blockId) const;
    std::optional<qint64> numberRating(const QString& blockId) const;
    std::optional<SingleChoice> emojiRating(const QString& blockId) const { return singleChoice(blockId); }
    std::optional<qint64> npsRating(const QString& blockId) const;

    // Those of `blockIds`, in order, that have no answer, a text of only spaces and tabs, or an empty selection.
    QStringList requiredUnansweredBlockIds(const QStringList& blockIds) const;
};

// True for the controls of a question that is flagged as unanswered.
struct SurveyValidationHighlightKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

} // namespace kestrelon

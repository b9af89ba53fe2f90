/*
 * Models the kinds of goal a step can have, along with a wrapper that tolerates unfamiliar ones.
 * Each kind is a plain struct with its own `type`, `Goal` holds one of them, and `AnyGoal` holds a
 * `Goal` or nothing. The number of a `GoalType` selects the alternative in `Goal`.
 */
#pragma once

#include "model/Record.h"

namespace kestrelon {

// `unknown` must stay last, because the numbers before it double as positions in `Goal`.
enum class GoalType { pageVisited, elementClicked, ctaClicked, eventTracked, unknown };
constexpr auto rawValues(GoalType) {
    return std::array{"page_visited", "element_clicked", "cta_clicked", "event_tracked", "unknown"};
}
// Ignores both the text and the reader, so an unfamiliar kind becomes `unknown` instead of a
// failure.
inline GoalType caseForOtherText(GoalType, const QString&, const JsonReader&) {
    return GoalType::unknown;
}

struct PageVisitedGoal {
    // The default serves goals made in code; decoding replaces it with the kind named in the JSON.
    GoalType type = GoalType::pageVisited;
    QString value;

    static PageVisitedGoal decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PageVisitedGoal&) const = default;
};

struct ElementClickedGoal {
    GoalType type = GoalType::elementClicked;
    QString value;

    static ElementClickedGoal decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ElementClickedGoal&) const = default;
};

struct CTAClickedGoal {
    GoalType type = GoalType::ctaClicked;

    static CTAClickedGoal decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const CTAClickedGoal&) const = default;
};

struct EventTrackedGoal {
    GoalType type = GoalType::eventTracked;
    QString event;

    static EventTrackedGoal decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const EventTrackedGoal&) const = default;
};

// The cases stand in the order of `GoalType`.
struct Goal : OneOf<PageVisitedGoal, ElementClickedGoal, CTAClickedGoal, EventTrackedGoal> {
    using OneOf::decodeCase;
    using OneOf::encodeCase;
    using OneOf::OneOf;
};

// What counts as a step's success. JSON of no known kind gives an empty goal, which goes back as null.
struct AnyGoal {
    // Empty when the JSON named no known kind. The text it did have isn't kept, so it can't be
    // written back.
    std::optional<Goal> goal;

    static AnyGoal decode(const JsonReader& in);
    QJsonValue encode() const;
    bool operator==(const AnyGoal&) const = default;
};

} // namespace kestrelon

/*
 * Models what happens when a control is used as a choice between record types. `Action` holds one
 * of sixteen records, and every record also carries an `ActionType`, whose JSON text comes from a
 * `rawValues` overload. Records turn themselves into JSON and back through a static `decode` and a
 * member `encode`. Kinds that need only a type, or a type and one value, share two templates, and
 * the others are written out. The choice is recursive, because an `ActionSequence` holds further
 * actions.
 */
#pragma once

#include "model/Record.h"

namespace kestrelon {

// The position of an enumerator counts twice: it pairs with the text at the same index in
// `rawValues` and with the case at the same index in `Action`. `goToStep` is index 8, and so are
// "go_to_step" and `GoToNudgeStepAction`. `unknown` is index 16 and has no case in `Action`, so
// new kinds go before it, in all three lists.
enum class ActionType {
    noAction,
    click,
    link,
    openChat,
    dismiss,
    complete,
    snooze,
    nudge,
    goToStep,
    useConditionalLogic,
    stepBack,
    stepForward,
    stayOnStep,
    callback,
    appReview,
    actionSequence,
    unknown
};
// The parameter has no name because only its type matters: it selects this overload among the
// `rawValues` functions.
constexpr auto rawValues(ActionType) {
    return std::array{"no_action",       "click",        "link",         "open_chat",  "dismiss",
                      "complete",        "snooze",       "nudge",        "go_to_step", "use_conditional_logic",
                      "step_back",       "step_forward", "stay_on_step", "callback",   "app_review",
                      "action_sequence", "unknown"};
}
// Returns `unknown` whatever the text is, so the text itself is not kept.
inline ActionType caseForOtherText(ActionType, const QString&, const JsonReader&) {
    return ActionType::unknown;
}

// `router` hands the link's value to the host's router; the other two open it as a URL.
enum class LinkOperation { router, self, blank };
constexpr auto rawValues(LinkOperation) {
    return std::array{"router", "self", "blank"};
}

// There is no `unknown` here and no `caseForOtherText` overload, so an interval has no enumerator
// for a word outside the three.
enum class SnoozeInterval { hour, day, week };
constexpr auto rawValues(SnoozeInterval) {
    return std::array{"hour", "day", "week"};
}

enum class OpenChatActionType {
    intercom,
    helpscout,
    freshdesk,
    freshchat,
    crisp,
    zendesk,
    liveChat,
    gist,
    olark,
    hubspot,
    drift,
    pylon,
    talkdeskV2,
    zendeskHandoff,
    unknown
};
// Texts pair with enumerators by index and do not follow one spelling: "liveChat" is in camel
// case, while `talkdeskV2` is "talkdesk_v2".
constexpr auto rawValues(OpenChatActionType) {
    return std::array{"intercom", "helpscout", "freshdesk",   "freshchat",       "crisp",
                      "zendesk",  "liveChat",  "gist",        "olark",           "hubspot",
                      "drift",    "pylon",     "talkdesk_v2", "zendesk_handoff", "unknown"};
}
inline OpenChatActionType caseForOtherText(OpenChatActionType, const QString&, const JsonReader&) {
    return OpenChatActionType::unknown;
}

// A record that is decoded by itself keeps whatever type the JSON names.

template <ActionType Kind>
struct PlainAction {
    // `Kind` only sets the starting value. The field stays an ordinary member that can be changed
    // and that `==` compares.
    ActionType type = Kind;

    static PlainAction decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PlainAction&) const = default;
};

using NoAction = PlainAction<ActionType::noAction>;
using DismissAction = PlainAction<ActionType::dismiss>;
using CompleteAction = PlainAction<ActionType::complete>;
using UseConditionalLogicAction = PlainAction<ActionType::useConditionalLogic>;
using StepBackAction = PlainAction<ActionType::stepBack>;
using StepForwardAction = PlainAction<ActionType::stepForward>;
using StayOnStepAction = PlainAction<ActionType::stayOnStep>;

template <ActionType Kind, class Value>
struct ValueAction {
    ActionType type = Kind;
    // The braces matter for `qint64`, which would otherwise start with an indeterminate value. A
    // default `GoToNudgeStepAction` thus holds step 0.
    Value value{};

    static ValueAction decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ValueAction&) const = default;
};

using ClickAction = ValueAction<ActionType::click, QString>;           // What to click.
using CallbackAction = ValueAction<ActionType::callback, QString>;     // The callback's name.
using NudgeAction = ValueAction<ActionType::nudge, qint64>;            // The nudge to show.
using GoToNudgeStepAction = ValueAction<ActionType::goToStep, qint64>; // The step's index.

struct LinkActionMeta {
    std::optional<QString> command;

    static LinkActionMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const LinkActionMeta&) const = default;
};

struct LinkAction {
    ActionType type = ActionType::link;
    QString value;
    // Code that opens the link needs an answer for the case where no operation is set.
    std::optional<LinkOperation> operation;
    std::optional<LinkActionMeta> meta;

    QString debugDescription() const;

    static LinkAction decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const LinkAction&) const = default;
};

struct OpenChatActionMeta {
    OpenChatActionType type = OpenChatActionType::unknown;

    static OpenChatActionMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const OpenChatActionMeta&) const = default;
};

struct OpenChatAction {
    ActionType type = ActionType::openChat;
    OpenChatActionMeta meta;

    static OpenChatAction decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const OpenChatAction&) const = default;
};

// Interval and value are optional independently of each other, so a reader of this record must
// cope with a value without an interval, and the reverse.
struct SnoozeAction {
    ActionType type = ActionType::snooze;
    std::optional<SnoozeInterval> interval;
    std::optional<qint64> value;

    static SnoozeAction decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SnoozeAction&) const = default;
};

struct AppReviewAction {
    ActionType type = ActionType::appReview;
    std::optional<QString> appStoreId;

    static AppReviewAction decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const AppReviewAction&) const = default;
};

// Declared ahead because `Action` names it as a case while the record itself contains an `Action`
// by value. It is still incomplete at that point, and neither type could hold the other inline
// without infinite size.
struct ActionSequence;

// What a button, an image or a conditional rule does: `Action next = StepForwardAction{};`.
// The cases stand in the order of `ActionType`.
struct Action : OneOf<NoAction, ClickAction, LinkAction, OpenChatAction, DismissAction, CompleteAction, SnoozeAction,
                      NudgeAction, GoToNudgeStepAction, UseConditionalLogicAction, StepBackAction, StepForwardAction,
                      StayOnStepAction, CallbackAction, AppReviewAction, ActionSequence> {
    using OneOf::OneOf;

    ActionType type() const;

    static Action decode(const JsonReader& in);
    QJsonObject encode() const;
};

// Pairs one `navigation` action with a list of `effects`. Both use the full `Action` type, so a
// sequence may hold another sequence. `ButtonBlock` looks only at `navigation` when it is asked
// whether it snoozes or steps back.
struct ActionSequence {
    ActionType type = ActionType::actionSequence;
    Action navigation;
    QList<Action> effects;

    static ActionSequence decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ActionSequence& other) const;
};

} // namespace kestrelon

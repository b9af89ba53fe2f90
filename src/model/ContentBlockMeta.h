#pragma once

#include "model/ConditionalAction.h"

namespace kestrelon {

enum class ButtonType { primary, secondary, tertiary, snooze };
constexpr auto rawValues(ButtonType) {
    return std::array{"primary", "secondary", "tertiary", "snooze"};
}

enum class SurveyRatingType { emojis, numbers, stars, nps };
constexpr auto rawValues(SurveyRatingType) {
    return std::array{"emojis", "numbers", "stars", "nps"};
}

namespace SurveyValidation {

struct RequiredConfig {
    bool value = false; // Whether the question must be answered.
    std::optional<QString> message;

    static RequiredConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const RequiredConfig&) const = default;
};

struct ValidationConfig {
    RequiredConfig required;

    static ValidationConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ValidationConfig&) const = default;
};

} // namespace SurveyValidation

// The choice of a list question that is answered with free text.
struct SurveyListOther {
    std::optional<bool> enabled;
    std::optional<QString> label;
    std::optional<QString> placeholderLabel;

    static SurveyListOther decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SurveyListOther&) const = default;
};

// The settings of each kind of block. An action, a validation or a list of rules that does not decode is dropped and
// does not fail the nudge. `contentKey` is a text that stands for the content.

struct MarkdownMeta {
    QString value;

    QString contentKey() const;

    static MarkdownMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const MarkdownMeta&) const = default;
};

struct ImageMeta {
    struct ImageStyle {
        std::optional<QString> scale;

        static ImageStyle decode(const JsonReader& in);
        QJsonObject encode() const;
        bool operator==(const ImageStyle&) const = default;
    };

    QString src;
    std::optional<QString> filename;
    std::optional<QString> size;
    std::optional<ImageStyle> style;
    std::optional<Action> action;

    // The style's scale, "50%" or "0.5", as a finite number that may be negative or huge; 1 without a usable one.
    double scaleFactor() const;
    QString contentKey() const { return filename.value_or(src); }

    static ImageMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ImageMeta&) const = default;
};

struct VideoMeta {
    QString src;

    QString contentKey() const { return src; }

    static VideoMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const VideoMeta&) const = default;
};

struct ButtonMeta {
    std::optional<QString> label;
    std::optional<Action> action;
    std::optional<Action> actions; // One action, read in preference to `action`.
    std::optional<ButtonType> buttonType;
    std::optional<ConditionalActions> conditionalActions;
    std::optional<Action> defaultAction;
    std::optional<Action> defaultActions;

    QString debugDescription() const;
    QString contentKey() const;

    static ButtonMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ButtonMeta&) const = default;
};

struct SurveyTextMeta {
    QString prompt;
    QString label;
    std::optional<SurveyValidation::ValidationConfig> validation;

    QString contentKey() const { return prompt; }

    static SurveyTextMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SurveyTextMeta&) const = default;
};

struct SurveyListMeta {
    QStringList options;
    QString listType;    // "single"; anything else is multiple choice.
    QString displayType; // "dropdown"; anything else is a list of rows.
    QString label;
    bool isOrderRandom = false;
    std::optional<SurveyListOther> otherOption;
    std::optional<SurveyValidation::ValidationConfig> validation;
    std::optional<ConditionalActions> conditionalActions;
    std::optional<Action> defaultAction;
    std::optional<Action> defaultActions;

    QString contentKey() const { return displayType; }

    static SurveyListMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SurveyListMeta&) const = default;
};

struct SurveyRatingMeta {
    SurveyRatingType type = SurveyRatingType::numbers;
    QString lowerLabel;
    QString upperLabel;
    qint64 options = 0; // The top of the scale.
    QString label;
    std::optional<QStringList> emojis;
    std::optional<SurveyValidation::ValidationConfig> validation;
    std::optional<ConditionalActions> conditionalActions;
    std::optional<Action> defaultAction;
    std::optional<Action> defaultActions;

    QString contentKey() const { return rawValue(type); }

    static SurveyRatingMeta decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SurveyRatingMeta&) const = default;
};

} // namespace kestrelon

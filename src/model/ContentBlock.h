#pragma once

#include "model/ContentBlockMeta.h"

namespace kestrelon {

enum class ContentBlockType {
    markdown,
    image,
    video,
    button,
    survey_text,
    survey_text_short,
    survey_rating,
    survey_list,
    unknown
};
constexpr auto rawValues(ContentBlockType) {
    return std::array{"markdown",          "image",         "video",       "button", "survey_text",
                      "survey_text_short", "survey_rating", "survey_list", "unknown"};
}
inline ContentBlockType caseForOtherText(ContentBlockType, const QString&, const JsonReader&) {
    return ContentBlockType::unknown;
}

template <ContentBlockType Kind, class Meta>
struct PlainBlock {
    ContentBlockType type = Kind;
    Meta meta;

    static PlainBlock decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PlainBlock&) const = default;
};

using MarkdownBlock = PlainBlock<ContentBlockType::markdown, MarkdownMeta>;
using ImageBlock = PlainBlock<ContentBlockType::image, ImageMeta>;
using VideoBlock = PlainBlock<ContentBlockType::video, VideoMeta>;

struct ButtonBlock {
    ContentBlockType type = ContentBlockType::button;
    ButtonMeta meta;

    // Both look through an action sequence at its navigation, never at its effects.
    bool isSnooze() const;
    bool isStepBack() const;

    static ButtonBlock decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ButtonBlock&) const = default;
};

template <ContentBlockType Kind, class Meta>
struct SurveyBlock {
    ContentBlockType type = Kind;
    QString uuid; // The key of the question's answer.
    Meta meta;

    static SurveyBlock decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const SurveyBlock&) const = default;
};

using SurveyTextBlock = SurveyBlock<ContentBlockType::survey_text, SurveyTextMeta>;
using SurveyTextShortBlock = SurveyBlock<ContentBlockType::survey_text_short, SurveyTextMeta>;
using SurveyRatingBlock = SurveyBlock<ContentBlockType::survey_rating, SurveyRatingMeta>;
using SurveyListBlock = SurveyBlock<ContentBlockType::survey_list, SurveyListMeta>;

// The meta of a block of any kind. It is read from a block's object ("type" and "meta") and written flat.
struct ContentBlockMeta
    : OneOf<MarkdownMeta, ImageMeta, VideoMeta, ButtonMeta, SurveyTextMeta, SurveyRatingMeta, SurveyListMeta> {
    using OneOf::OneOf;

    QString contentKey() const;

    static ContentBlockMeta decode(const JsonReader& in);
    QJsonObject encode() const;
};

// One block of a step. The cases stand in the order of `ContentBlockType`.
struct ContentBlock : OneOf<MarkdownBlock, ImageBlock, VideoBlock, ButtonBlock, SurveyTextBlock, SurveyTextShortBlock,
                            SurveyRatingBlock, SurveyListBlock> {
    using OneOf::OneOf;

    ContentBlockType type() const;
    ContentBlockMeta metaValue() const;
    // The type and the content key run together. Two blocks of a step can share it.
    QString stableId() const;

    bool isMedia() const { return is<ImageBlock>() || is<VideoBlock>(); }
    bool isSurvey() const { return uuid().has_value(); }
    // Only survey questions have these.
    std::optional<QString> uuid() const;
    std::optional<SurveyValidation::ValidationConfig> validation() const;

    static ContentBlock decode(const JsonReader& in);
    QJsonObject encode() const;
};

} // namespace kestrelon

/*
 * Reads, writes and queries the blocks of a step. `ContentBlock::decode` turns the "type" text
 * into a case index, and the chosen block then reads its own "meta" from the same object.
 * Questions about a block go through `visit`, so they are answered by whichever case is held. The
 * block templates are defined here and instantiated for the kinds in use.
 */
#include "model/ContentBlock.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

namespace {

// Tells whether the button's main action is of type `Wanted`. `actions` wins whenever it is set:
// with a step back in `actions` and a snooze in `action`, only the step back counts. One sequence
// is unwrapped, so a sequence that stands as the navigation of another matches neither type asked
// for below.
template <class Wanted>
bool navigatesWith(const ButtonMeta& meta) {
    // Both operands are lvalues of the same type, so this binds to the member itself and copies
    // nothing.
    const std::optional<Action>& action = meta.actions ? meta.actions : meta.action;
    if (!action)
        return false;
    const auto* sequence = action->get<ActionSequence>();
    return (sequence ? sequence->navigation : *action).template is<Wanted>();
}

} // namespace

template <ContentBlockType Kind, class Meta>
PlainBlock<Kind, Meta> PlainBlock<Kind, Meta>::decode(const JsonReader& in) {
    // "type" is not read here, so the field keeps `Kind`.
    return {.meta = in.required<Meta>("meta")};
}

template <ContentBlockType Kind, class Meta>
QJsonObject PlainBlock<Kind, Meta>::encode() const {
    return jsonObject({{"type", type}, {"meta", meta}});
}

// The member bodies are in this source file only, so other source files can link to them only for
// the kinds instantiated here. A new kind needs its own line.
template struct PlainBlock<ContentBlockType::markdown, MarkdownMeta>;
template struct PlainBlock<ContentBlockType::image, ImageMeta>;
template struct PlainBlock<ContentBlockType::video, VideoMeta>;

bool ButtonBlock::isSnooze() const {
    // The button type is enough by itself: a `snooze` button whose action is a dismiss still
    // counts as a snooze.
    return meta.buttonType == ButtonType::snooze || navigatesWith<SnoozeAction>(meta);
}

bool ButtonBlock::isStepBack() const {
    return navigatesWith<StepBackAction>(meta);
}

ButtonBlock ButtonBlock::decode(const JsonReader& in) {
    return {.meta = in.required<ButtonMeta>("meta")};
}

QJsonObject ButtonBlock::encode() const {
    return jsonObject({{"type", type}, {"meta", meta}});
}

template <ContentBlockType Kind, class Meta>
SurveyBlock<Kind, Meta> SurveyBlock<Kind, Meta>::decode(const JsonReader& in) {
    return {.uuid = in.required<QString>("uuid"), .meta = in.required<Meta>("meta")};
}

template <ContentBlockType Kind, class Meta>
QJsonObject SurveyBlock<Kind, Meta>::encode() const {
    // The type is left out here, and `ContentBlock::encode` puts it in.
    return jsonObject({{"uuid", uuid}, {"meta", meta}});
}

template struct SurveyBlock<ContentBlockType::survey_text, SurveyTextMeta>;
// Shares its meta with the block above, but the different `Kind` makes it a separate type, so
// `ContentBlock` can tell the two apart.
template struct SurveyBlock<ContentBlockType::survey_text_short, SurveyTextMeta>;
template struct SurveyBlock<ContentBlockType::survey_rating, SurveyRatingMeta>;
template struct SurveyBlock<ContentBlockType::survey_list, SurveyListMeta>;

QString ContentBlockMeta::contentKey() const {
    return visit([](const auto& meta) { return meta.contentKey(); });
}

ContentBlockMeta ContentBlockMeta::decode(const JsonReader& in) {
    // Eight block types lead to seven metas: the two text questions share one, so the result no
    // longer tells which of them it came from.
    switch (in.required<ContentBlockType>("type")) {
    case ContentBlockType::markdown:
        return in.required<MarkdownMeta>("meta");
    case ContentBlockType::image:
        return in.required<ImageMeta>("meta");
    case ContentBlockType::video:
        return in.required<VideoMeta>("meta");
    case ContentBlockType::button:
        return in.required<ButtonMeta>("meta");
    case ContentBlockType::survey_text:
    case ContentBlockType::survey_text_short:
        return in.required<SurveyTextMeta>("meta");
    case ContentBlockType::survey_rating:
        return in.required<SurveyRatingMeta>("meta");
    case ContentBlockType::survey_list:
        return in.required<SurveyListMeta>("meta");
    case ContentBlockType::unknown:
        break;
    }
    // Reached only for `unknown`. No return follows, so `fail` must not come back.
    in.fail("type", "Unknown content block meta type");
}

QJsonObject ContentBlockMeta::encode() const {
    return encodeCase();
}

ContentBlockType ContentBlock::type() const {
    return visit([](const auto& block) { return block.type; });
}

ContentBlockMeta ContentBlock::metaValue() const {
    return visit([](const auto& block) { return ContentBlockMeta(block.meta); });
}

QString ContentBlock::stableId() const {
    // A list question's key is its display type, so two questions shown as "dropdown" both give
    // "survey_listdropdown".
    return rawValue(type()) + metaValue().contentKey();
}

std::optional<QString> ContentBlock::uuid() const {
    return visit([](const auto& block) -> std::optional<QString> {
        // Checked at compile time for each block type. A new block with a `uuid` member is
        // therefore counted by `isSurvey` without a change here.
        if constexpr (requires { block.uuid; })
            return block.uuid;
        else
            return std::nullopt;
    });
}

std::optional<SurveyValidation::ValidationConfig> ContentBlock::validation() const {
    return visit([](const auto& block) -> std::optional<SurveyValidation::ValidationConfig> {
        // An empty result has two causes: the meta has no such member, or the question came
        // without a validation.
        if constexpr (requires { block.meta.validation; })
            return block.meta.validation;
        else
            return std::nullopt;
    });
}

ContentBlock ContentBlock::decode(const JsonReader& in) {
    const auto type = in.required<ContentBlockType>("type");
    // `unknown` is index 8, one past the last of the eight cases, so it has to be refused before
    // it is used as an index.
    if (type == ContentBlockType::unknown)
        in.fail("type", "Unknown content block type");
    return decodeCase<ContentBlock>(static_cast<size_t>(type), in);
}

QJsonObject ContentBlock::encode() const {
    // Adds the type for the survey blocks, which do not write it. The other blocks write the same
    // value from the same field.
    return jsonObject({{"type", type()}}, encodeCase());
}

} // namespace kestrelon

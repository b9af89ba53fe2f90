/*
 * Converts the ways in which a step can be presented. `FormFactor::decode` picks the kind from
 * "type" and hands the same object to that kind, which reads the shared `AnyFormFactor` part first
 * and its own fields after it. Writing goes the other way: a kind's own fields are joined with the
 * object of its shared part. The accessors at the end let callers ask for the base, the anchor or
 * the pointer without knowing the kind.
 */
#include "model/FormFactor.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

namespace {

// Takes its argument by value, so the caller's object keeps its alignments. Passing a derived kind
// copies only its shared part, and `encode` on the result is therefore the base's and not the
// caller's own.
AnyFormFactor withoutAlignments(AnyFormFactor base) {
    base.titleAlignment = base.contentAlignment = std::nullopt;
    return base;
}

} // namespace

ElementSelector ElementSelector::decode(const JsonReader& in) {
    // A tag and a set of attributes are the least that decodes. The set may be empty, as in a
    // "tag" of "button" with "attributes" of {}.
    return {
        .selector = in.optional<QString>("selector"),
        .text = in.optional<QString>("text"),
        .tag = in.required<QString>("tag"),
        .attributes = in.required<QMap<QString, QString>>("attributes"),
    };
}

QJsonObject ElementSelector::encode() const {
    return jsonObject({{"selector", selector}, {"text", text}, {"tag", tag}, {"attributes", attributes}});
}

PinPointer PinPointer::decode(const JsonReader& in) {
    return {.type = in.required<PinPointerType>("type")};
}

QJsonObject PinPointer::encode() const {
    return jsonObject({{"type", type}});
}

TooltipPointer TooltipPointer::decode(const JsonReader& in) {
    return {.type = in.required<TooltipPointerType>("type")};
}

QJsonObject TooltipPointer::encode() const {
    return jsonObject({{"type", type}});
}

CardDimensionConfig CardDimensionConfig::decode(const JsonReader& in) {
    // The value is optional for every dimension type, so a user of the record has to handle a type
    // that comes without its number.
    return {.type = in.required<CardDimensionType>("type"), .value = in.optional<double>("value")};
}

QJsonObject CardDimensionConfig::encode() const {
    return jsonObject({{"type", type}, {"value", value}});
}

CardMargin CardMargin::decode(const JsonReader& in) {
    // Negative margins are raised to 0: a "top" of -8 becomes 0, while 12 stays 12. `encode` later
    // writes the raised value.
    const auto side = [&](const char* key) { return std::max(0.0, in.defaulted<double>(key)); };
    return {.top = side("top"), .right = side("right"), .bottom = side("bottom"), .left = side("left")};
}

QJsonObject CardMargin::encode() const {
    return jsonObject({{"top", top}, {"right", right}, {"bottom", bottom}, {"left", left}});
}

AnyFormFactor AnyFormFactor::decode(const JsonReader& in) {
    // Only the type is required. The alignments are read for every kind that uses this, even for
    // those that leave them out when they are written.
    return {
        .type = in.required<FormFactorType>("type"),
        .layout = in.optional<NudgeStepLayout>("layout"),
        .textAnimation = in.optional<QString>("textAnimation"),
        .mediaPosition = in.optional<MediaPosition>("mediaPosition"),
        .titleAlignment = in.optional<ContentAlignment>("titleAlignment"),
        .contentAlignment = in.optional<ContentAlignment>("contentAlignment"),
    };
}

QJsonObject AnyFormFactor::encode() const {
    return jsonObject({
        {"type", type},
        {"layout", layout},
        {"textAnimation", textAnimation},
        {"mediaPosition", mediaPosition},
        {"titleAlignment", titleAlignment},
        {"contentAlignment", contentAlignment},
    });
}

ModalFormFactor ModalFormFactor::decode(const JsonReader& in) {
    // Clicking outside does not close a modal unless the JSON says so, whereas a pin has the
    // opposite default.
    return {AnyFormFactor::decode(in), in.defaulted("canClickOutsideToClose", false)};
}

QJsonObject ModalFormFactor::encode() const {
    // Writes the modal's own flag together with the shared fields. An alignment that was read with
    // the modal stays in memory but is not written.
    return jsonObject({{"canClickOutsideToClose", canClickOutsideToClose}}, withoutAlignments(*this).encode());
}

PopoverFormFactor PopoverFormFactor::decode(const JsonReader& in) {
    return {AnyFormFactor::decode(in), in.required<PopoverPosition>("position")};
}

QJsonObject PopoverFormFactor::encode() const {
    return jsonObject({{"position", position}}, withoutAlignments(*this).encode());
}

BannerFormFactor BannerFormFactor::decode(const JsonReader& in) {
    // Alignments are removed on reading as well, so a decoded banner never carries them.
    return {
        withoutAlignments(AnyFormFactor::decode(in)),
        in.required<BannerPosition>("position"),
        in.required<BannerPlacement>("placement"),
        in.defaulted("sticky", false),
    };
}

QJsonObject BannerFormFactor::encode() const {
    return jsonObject({{"position", position}, {"placement", placement}, {"sticky", sticky}},
                      withoutAlignments(*this).encode());
}

PinFormFactor PinFormFactor::decode(const JsonReader& in) {
    // These values are matched to the members by position, base first, so their order must follow
    // the declaration. Exchanging neighbours of one type, such as the two flags `isOpenByDefault`
    // and `isShowingMask`, would still compile and mix up their meaning.
    return {
        AnyFormFactor::decode(in),
        in.required<QString>("anchor"),
        in.optional<ElementSelector>("anchorSelector"),
        in.defaulted("isOpenByDefault", false),
        in.defaulted("isShowingMask", false),
        in.optional<QString>("advanceTrigger"),
        in.optional<OffsetValue>("offset"),
        in.defaulted("position", PinPosition::auto_),
        in.defaulted("alignment", PinAlignment::center),
        in.defaulted("pointer", PinPointer{PinPointerType::arrow}),
        in.defaulted("canClickOutsideToClose", true),
    };
}

QJsonObject PinFormFactor::encode() const {
    return jsonObject(
        {
            {"anchor", anchor},
            {"anchorSelector", anchorSelector},
            {"isOpenByDefault", isOpenByDefault},
            {"isShowingMask", isShowingMask},
            {"advanceTrigger", advanceTrigger},
            {"offset", offset},
            {"position", position},
            {"alignment", alignment},
        },
        withoutAlignments(*this).encode());
}

TooltipFormFactor TooltipFormFactor::decode(const JsonReader& in) {
    // The pointer stays empty when the JSON has none, where a pin falls back to an arrow. "showOn"
    // has no default and must be given.
    return {
        AnyFormFactor::decode(in),
        in.required<QString>("anchor"),
        in.optional<ElementSelector>("anchorSelector"),
        in.required<TooltipShowOn>("showOn"),
        in.optional<MarkerContainer>("marker"),
        in.optional<TooltipPointer>("pointer"),
    };
}

QJsonObject TooltipFormFactor::encode() const {
    return jsonObject({{"anchor", anchor}, {"anchorSelector", anchorSelector}, {"showOn", showOn}, {"marker", marker}},
                      withoutAlignments(*this).encode());
}

CardFormFactor CardFormFactor::decode(const JsonReader& in) {
    // Anchor and position are required. Width, height and margin are independent, so a card may
    // set just one of them.
    return {
        AnyFormFactor::decode(in),
        in.required<QString>("anchor"),
        in.required<CardPosition>("position"),
        in.optional<CardAlignment>("alignment"),
        in.optional<CardDimensionConfig>("cardWidth"),
        in.optional<CardDimensionConfig>("cardHeight"),
        in.optional<CardMargin>("cardMargin"),
    };
}

QJsonObject CardFormFactor::encode() const {
    // Cards are the one kind here that writes its alignments, so the base is encoded as it is. The
    // qualified call is needed: a bare `encode()` would call this function again without end.
    return jsonObject(
        {
            {"anchor", anchor},
            {"position", position},
            {"alignment", alignment},
            {"cardWidth", cardWidth},
            {"cardHeight", cardHeight},
            {"cardMargin", cardMargin},
        },
        AnyFormFactor::encode());
}

const AnyFormFactor& FormFactor::base() const {
    // The spelled-out return type keeps this a reference. Without it the lambda would return a
    // copy, and the caller would be left with a reference to a dead object. The reference points
    // into the held case, so it must not outlive this object or a change of its case.
    return visit([](const AnyFormFactor& base) -> const AnyFormFactor& { return base; });
}

std::optional<QString> FormFactor::anchor() const {
    return visit([](const auto& kind) -> std::optional<QString> {
        // Pins, tooltips and cards have an anchor; modals, popovers and banners give an empty
        // result. A new kind with an `anchor` member is included without a change here.
        if constexpr (requires { kind.anchor; })
            return kind.anchor;
        else
            return std::nullopt;
    });
}

std::optional<Pointer> FormFactor::pointer() const {
    // Pins and tooltips have separate pointer enums, so the value crosses over to `Pointer` by its
    // text. A pointer type added to either enum needs the same text in `Pointer`.
    if (const auto* pin = get<PinFormFactor>())
        return fromRawValue<Pointer>(rawValue(pin->pointer.type));
    // A tooltip without a pointer falls through to the empty result, like the kinds that have
    // none.
    if (const auto* tooltip = get<TooltipFormFactor>(); tooltip && tooltip->pointer)
        return fromRawValue<Pointer>(rawValue(tooltip->pointer->type));
    return std::nullopt;
}

FormFactor FormFactor::decode(const JsonReader& in) {
    // The enumerator's number is the index of the case, so the order of `FormFactorType` and that
    // of the cases must agree. The chosen kind reads "type" once more, from the same object, into
    // its shared part.
    return decodeCase<FormFactor>(static_cast<size_t>(in.required<FormFactorType>("type")), in);
}

QJsonObject FormFactor::encode() const {
    // Nothing has to be added here, since the type is written with the shared part of each kind.
    return encodeCase();
}

} // namespace kestrelon

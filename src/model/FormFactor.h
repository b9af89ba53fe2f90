#pragma once

#include "model/Marker.h"

namespace kestrelon {

// How the engine describes an element of the host.
struct ElementSelector {
    std::optional<QString> selector;
    std::optional<QString> text;
    QString tag;
    QMap<QString, QString> attributes;

    static ElementSelector decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ElementSelector&) const = default;
};

struct PinPointer {
    PinPointerType type = PinPointerType::arrow;

    static PinPointer decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PinPointer&) const = default;
};

struct TooltipPointer {
    TooltipPointerType type = TooltipPointerType::none;

    static TooltipPointer decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TooltipPointer&) const = default;
};

struct CardDimensionConfig {
    CardDimensionType type = CardDimensionType::auto_;
    std::optional<double> value;

    static CardDimensionConfig decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const CardDimensionConfig&) const = default;
};

// A side that arrives negative is 0.
struct CardMargin {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    static CardMargin decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const CardMargin&) const = default;
};

// What every kind of form factor has.
struct AnyFormFactor {
    FormFactorType type = FormFactorType::modal;
    std::optional<NudgeStepLayout> layout;
    std::optional<QString> textAnimation;
    std::optional<MediaPosition> mediaPosition;
    std::optional<ContentAlignment> titleAlignment;
    std::optional<ContentAlignment> contentAlignment;

    static AnyFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const AnyFormFactor&) const = default;
};

// Each kind encodes fewer keys than it decodes, which is what the engine expects back: no pointer, no
// "canClickOutsideToClose" for a pin, and the two alignments for a card only.

struct ModalFormFactor : AnyFormFactor {
    bool canClickOutsideToClose = false;

    static ModalFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ModalFormFactor&) const = default;
};

struct PopoverFormFactor : AnyFormFactor {
    PopoverPosition position = PopoverPosition::center;

    static PopoverFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PopoverFormFactor&) const = default;
};

// Never has a title or content alignment.
struct BannerFormFactor : AnyFormFactor {
    BannerPosition position = BannerPosition::top;
    BannerPlacement placement = BannerPlacement::default_;
    bool sticky = false;

    static BannerFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const BannerFormFactor&) const = default;
};

struct PinFormFactor : AnyFormFactor {
    QString anchor;
    std::optional<ElementSelector> anchorSelector;
    bool isOpenByDefault = false;
    bool isShowingMask = false;
    std::optional<QString> advanceTrigger;
    std::optional<OffsetValue> offset;
    PinPosition position = PinPosition::auto_;
    PinAlignment alignment = PinAlignment::center;
    PinPointer pointer;
    bool canClickOutsideToClose = true;

    static PinFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const PinFormFactor&) const = default;
};

struct TooltipFormFactor : AnyFormFactor {
    QString anchor;
    std::optional<ElementSelector> anchorSelector;
    TooltipShowOn showOn = TooltipShowOn::hover;
    std::optional<MarkerContainer> marker;
    std::optional<TooltipPointer> pointer;

    static TooltipFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const TooltipFormFactor&) const = default;
};

struct CardFormFactor : AnyFormFactor {
    QString anchor;
    CardPosition position = CardPosition::replace;
    std::optional<CardAlignment> alignment;
    std::optional<CardDimensionConfig> cardWidth;
    std::optional<CardDimensionConfig> cardHeight;
    std::optional<CardMargin> cardMargin;

    static CardFormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const CardFormFactor&) const = default;
};

// How a step is presented; one flat object in JSON. The cases stand in the order of `FormFactorType`.
struct FormFactor
    : OneOf<ModalFormFactor, PopoverFormFactor, BannerFormFactor, PinFormFactor, TooltipFormFactor, CardFormFactor> {
    using OneOf::OneOf;

    const AnyFormFactor& base() const;
    FormFactorType type() const { return base().type; }
    std::optional<NudgeStepLayout> layout() const { return base().layout; }
    std::optional<QString> textAnimation() const { return base().textAnimation; }
    std::optional<MediaPosition> mediaPosition() const { return base().mediaPosition; }
    std::optional<ContentAlignment> titleAlignment() const { return base().titleAlignment; }
    std::optional<ContentAlignment> contentAlignment() const { return base().contentAlignment; }

    // The anchor of a pin, a tooltip or a card.
    std::optional<QString> anchor() const;
    // A pin always has one, a tooltip only when its JSON names one, the other kinds never.
    std::optional<Pointer> pointer() const;

    static FormFactor decode(const JsonReader& in);
    QJsonObject encode() const;
};

} // namespace kestrelon

/*
 * Pairs the enumerations of the form factor and marker models with the texts of their cases. A
 * `rawValues` overload takes an enumerator only so that its type can select the overload, and
 * returns the texts in the order of the enumerators, so that a case and its text share an index.
 * Adding, removing or moving a case therefore means doing the same in its array. The two card
 * enumerations also declare a `caseForOtherText`, which maps further texts onto existing cases.
 */
#pragma once

#include "support/RawValues.h"

namespace kestrelon {

class JsonReader;

enum class FormFactorType { modal, popover, banner, pin, tooltip, card };
constexpr auto rawValues(FormFactorType) {
    return std::array{"modal", "popover", "banner", "pin", "tooltip", "card"};
}

enum class NudgeStepLayout { classic, horizontal, vertical, showcase };
constexpr auto rawValues(NudgeStepLayout) {
    return std::array{"classic", "horizontal", "vertical", "showcase"};
}

enum class MediaPosition { left, right };
constexpr auto rawValues(MediaPosition) {
    return std::array{"left", "right"};
}

enum class ContentAlignment { start, center, end };
constexpr auto rawValues(ContentAlignment) {
    return std::array{"start", "center", "end"};
}

// The right corner comes before the left one at the bottom but after it at the top. The texts
// follow suit: index 3 is `bottomRight` and "bottom-right". Sorting one list alone would swap
// corners.
enum class PopoverPosition {
    topLeft,
    topRight,
    topCenter,
    bottomRight,
    bottomLeft,
    bottomCenter,
    leftCenter,
    rightCenter,
    center
};
constexpr auto rawValues(PopoverPosition) {
    return std::array{"top-left",      "top-right",   "top-center",   "bottom-right", "bottom-left",
                      "bottom-center", "left-center", "right-center", "center"};
}

enum class BannerPosition { top, bottom };
constexpr auto rawValues(BannerPosition) {
    return std::array{"top", "bottom"};
}

// The underscore is there because `default` is a C++ keyword; the JSON text goes without it.
enum class BannerPlacement { default_, overlay };
constexpr auto rawValues(BannerPlacement) {
    return std::array{"default", "overlay"};
}

enum class PinPosition { auto_, top, bottom, left, right };
constexpr auto rawValues(PinPosition) {
    return std::array{"auto", "top", "bottom", "left", "right"};
}

enum class PinAlignment { center, top, bottom, left, right };
constexpr auto rawValues(PinAlignment) {
    return std::array{"center", "top", "bottom", "left", "right"};
}

// `beacon` is 0 and `arrow` is 1, the reverse of `Pointer`, so a numeric cast between the two
// would swap them.
enum class PinPointerType { beacon, arrow };
constexpr auto rawValues(PinPointerType) {
    return std::array{"beacon", "arrow"};
}

enum class TooltipShowOn { hover, click };
constexpr auto rawValues(TooltipShowOn) {
    return std::array{"hover", "click"};
}

// `none` comes first here but last in `Pointer`: `arrow` is 1 here and 0 there, so convert by name
// and not by number.
enum class TooltipPointerType { none, arrow };
constexpr auto rawValues(TooltipPointerType) {
    return std::array{"none", "arrow"};
}

// `MarkerContainer::decode` uses the number of a case as the index of its struct, so the order is
// part of the decoding.
enum class MarkerType { beacon, icon, image };
constexpr auto rawValues(MarkerType) {
    return std::array{"beacon", "icon", "image"};
}

enum class IconType { helpCircle, helpSquare, infoCircle, bookClosed, lightBulb, lightning };
constexpr auto rawValues(IconType) {
    return std::array{"helpCircle", "helpSquare", "infoCircle", "bookClosed", "lightBulb", "lightning"};
}

// The side of its target on which a marker sits.
enum class TooltipPosition { left, right };
constexpr auto rawValues(TooltipPosition) {
    return std::array{"left", "right"};
}

// Decoding also takes "prepend" and "append".
enum class CardPosition { replace, before, after };
constexpr auto rawValues(CardPosition) {
    return std::array{"replace", "before", "after"};
}
// "prepend" gives `before` and "append" gives `after`. The value doesn't record which spelling the
// JSON used.
CardPosition caseForOtherText(CardPosition, const QString& text, const JsonReader& in);

// Decoding also takes "left" and "right".
enum class CardAlignment { start, center, end };
constexpr auto rawValues(CardAlignment) {
    return std::array{"start", "center", "end"};
}
// "left" gives `start` and "right" gives `end`; `center` has no second spelling.
CardAlignment caseForOtherText(CardAlignment, const QString& text, const JsonReader& in);

enum class CardDimensionType { auto_, fixed, full };
constexpr auto rawValues(CardDimensionType) {
    return std::array{"auto", "fixed", "full"};
}

// What the pointer views draw; never part of any JSON.
enum class Pointer { arrow, beacon, none };
constexpr auto rawValues(Pointer) {
    return std::array{"arrow", "beacon", "none"};
}

} // namespace kestrelon

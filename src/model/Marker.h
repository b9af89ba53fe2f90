/*
 * Models the marker of a tooltip as a beacon, an icon or an image. Each kind is a plain struct
 * with its own `type`, positioning and `elementIsMarker`, and `MarkerContainer` holds one of them
 * and offers these shared fields directly. The fields that only some kinds have must be read from
 * the held struct.
 */
#pragma once

#include "model/FormFactorEnums.h"
#include "model/OffsetValue.h"

namespace kestrelon {

struct MarkerPositioning {
    TooltipPosition position = TooltipPosition::right;
    OffsetValue offset;

    static MarkerPositioning decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const MarkerPositioning&) const = default;
};

struct BeaconMarker {
    MarkerType type = MarkerType::beacon;
    MarkerPositioning positioning;
    // May be left out of the JSON, which gives false; the encoder is handed the value either way.
    bool elementIsMarker = false;

    static BeaconMarker decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const BeaconMarker&) const = default;
};

struct IconMarker {
    MarkerType type = MarkerType::icon;
    IconType icon = IconType::helpCircle;
    MarkerPositioning positioning;
    // Empty means that the JSON gave no width; no fallback size is chosen here.
    std::optional<double> width;
    bool elementIsMarker = false;

    static IconMarker decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const IconMarker&) const = default;
};

struct ImageMarker {
    MarkerType type = MarkerType::image;
    QString source;
    MarkerPositioning positioning;
    std::optional<double> width;
    bool elementIsMarker = false;

    static ImageMarker decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const ImageMarker&) const = default;
};

// The small sign beside a host view that opens its tooltip. The cases stand in the order of `MarkerType`.
struct MarkerContainer : OneOf<BeaconMarker, IconMarker, ImageMarker> {
    using OneOf::OneOf;

    // After decoding this agrees with the struct held, because both follow from the same "type"
    // text.
    MarkerType type() const;
    MarkerPositioning positioning() const;
    bool elementIsMarker() const;

    static MarkerContainer decode(const JsonReader& in);
    QJsonObject encode() const;
};

} // namespace kestrelon

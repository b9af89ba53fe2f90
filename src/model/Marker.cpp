/*
 * Reads and writes the three kinds of tooltip marker. `MarkerContainer::decode` picks the struct
 * by the "type" of the object, and that struct then reads the same flat object, its own "type"
 * included. Afterwards the container's accessors visit whichever struct is held, so callers
 * needn't know the kind.
 */
#include "model/Marker.h"

#include "support/JsonReader.h"
#include "support/JsonWriter.h"

namespace kestrelon {

// Both keys are required, so the defaults in the struct don't stand in for missing JSON.
MarkerPositioning MarkerPositioning::decode(const JsonReader& in) {
    return {.position = in.required<TooltipPosition>("position"), .offset = in.required<OffsetValue>("offset")};
}

QJsonObject MarkerPositioning::encode() const {
    return jsonObject({{"position", position}, {"offset", offset}});
}

BeaconMarker BeaconMarker::decode(const JsonReader& in) {
    return {
        .type = in.required<MarkerType>("type"),
        .positioning = in.required<MarkerPositioning>("positioning"),
        .elementIsMarker = in.defaulted("elementIsMarker", false),
    };
}

QJsonObject BeaconMarker::encode() const {
    return jsonObject({{"type", type}, {"positioning", positioning}, {"elementIsMarker", elementIsMarker}});
}

// "width" may be absent and then stays an empty optional, which keeps "no width given" apart from
// a width of 0.
IconMarker IconMarker::decode(const JsonReader& in) {
    return {
        .type = in.required<MarkerType>("type"),
        .icon = in.required<IconType>("icon"),
        .positioning = in.required<MarkerPositioning>("positioning"),
        .width = in.optional<double>("width"),
        .elementIsMarker = in.defaulted("elementIsMarker", false),
    };
}

QJsonObject IconMarker::encode() const {
    return jsonObject({
        {"type", type},
        {"icon", icon},
        {"positioning", positioning},
        {"width", width},
        {"elementIsMarker", elementIsMarker},
    });
}

// `source` is kept as the text from the JSON, so decoding a marker loads no image.
ImageMarker ImageMarker::decode(const JsonReader& in) {
    return {
        .type = in.required<MarkerType>("type"),
        .source = in.required<QString>("source"),
        .positioning = in.required<MarkerPositioning>("positioning"),
        .width = in.optional<double>("width"),
        .elementIsMarker = in.defaulted("elementIsMarker", false),
    };
}

QJsonObject ImageMarker::encode() const {
    return jsonObject({
        {"type", type},
        {"source", source},
        {"positioning", positioning},
        {"width", width},
        {"elementIsMarker", elementIsMarker},
    });
}

// The generic lambda is compiled for each alternative, so a new kind of marker needs `type`,
// `positioning` and `elementIsMarker` fields of the same types for these three accessors to build.
MarkerType MarkerContainer::type() const {
    return visit([](const auto& marker) { return marker.type; });
}

// The lambda's deduced return type drops the reference, so the caller gets a copy that doesn't
// depend on the container.
MarkerPositioning MarkerContainer::positioning() const {
    return visit([](const auto& marker) { return marker.positioning; });
}

bool MarkerContainer::elementIsMarker() const {
    return visit([](const auto& marker) { return marker.elementIsMarker; });
}

MarkerContainer MarkerContainer::decode(const JsonReader& in) {
    const auto type = in.required<MarkerType>("type");
    in.optional<double>("width"); // Must be a number even on a beacon, which keeps none.
    // "image" is case 2 of `MarkerType`, so the third alternative, `ImageMarker`, decodes the
    // object. No guard is needed as in `AnyGoal::decode`, because each case of `MarkerType` has an
    // alternative.
    return decodeCase<MarkerContainer>(static_cast<size_t>(type), in);
}

QJsonObject MarkerContainer::encode() const {
    return encodeCase();
}

} // namespace kestrelon

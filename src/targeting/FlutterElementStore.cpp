/*
 * Keeps the frames of named elements from the latest update and finds them again by name or by
 * point. An update replaces the whole set, then drops placeholders whose element is gone, and only
 * then calls the listener, which therefore sees the new state. Clearing cleans up placeholders the
 * same way but does not call the listener.
 */
#include <kestrelon/FlutterElementStore.h>

#include "targeting/FlutterPlaceholders.h"

namespace kestrelon {
namespace {

// A text or a flag would convert too, but is no number.
std::optional<double> number(const QVariant& value) {
    constexpr std::array numberTypes{QMetaType::Int,      QMetaType::UInt,      QMetaType::Long,  QMetaType::ULong,
                                     QMetaType::LongLong, QMetaType::ULongLong, QMetaType::Float, QMetaType::Double};
    // NaN and infinity are refused here because they would upset the area and edge comparisons in
    // findElement().
    if (std::ranges::count(numberTypes, value.typeId()) == 0 || !qIsFinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QRectF> frameOf(const QVariantMap& element) {
    // A missing key reads as an invalid QVariant, which number() refuses, so an element lacking
    // one of its four values has no frame.
    const auto x = number(element["x"]);
    const auto y = number(element["y"]);
    const auto width = number(element["width"]);
    const auto height = number(element["height"]);
    if (!x || !y || !width || !height)
        return std::nullopt;
    // A negative size is turned round: x 10 with width -4 becomes x 6 with width 4. Areas are
    // therefore never negative.
    return QRectF(*x, *y, *width, *height).normalized();
}

// Unlike QRectF::contains(), without the right and bottom edges, which belong to the neighbour.
bool covers(const QRectF& frame, QPointF point) {
    // For a frame from x 0 with width 10, x 9.9 is inside and x 10 is not. A frame without width
    // or height covers no point.
    return frame.contains(point) && point.x() < frame.right() && point.y() < frame.bottom();
}

} // namespace

FlutterElementStore& FlutterElementStore::shared() {
    // The store is never destroyed, so it stays usable by code that runs during program exit.
    static auto& store = *new FlutterElementStore;
    return store;
}

void FlutterElementStore::update(const QList<QVariantMap>& elements) {
    isActive_ = true;
    elements_.clear();
    for (const QVariantMap& element : elements) {
        const QVariant identifier = element["identifier"];
        if (const auto frame = frameOf(element); frame && identifier.typeId() == QMetaType::QString)
            elements_.insert(identifier.toString(), *frame);
    }
    removeStaleFlutterPlaceholders();
    // The listener is copied first, so it may replace or reset onElementsUpdated while it runs.
    if (const auto onUpdated = onElementsUpdated)
        onUpdated();
}

std::optional<QRectF> FlutterElementStore::find(const QString& identifier) const {
    const auto found = elements_.find(identifier);
    return found == elements_.end() ? std::nullopt : std::optional(*found);
}

std::optional<QString> FlutterElementStore::findElement(QPointF point) const {
    std::optional<QString> smallest;
    double smallestArea = 0;
    for (const auto& [identifier, frame] : elements_.asKeyValueRange()) {
        const double area = frame.width() * frame.height();
        // Among nested elements the smallest wins: a 40 by 20 button (800) beats the 300 by 200
        // card (60000) around it. On equal areas the one met first stays.
        if (covers(frame, point) && (!smallest || area < smallestArea)) {
            smallest = identifier;
            smallestArea = area;
        }
    }
    return smallest;
}

bool FlutterElementStore::triggerTap(const QString& identifier) const {
    const auto handler = triggerTapHandler;
    // False without a handler, for an unknown identifier, or when the handler itself says no.
    return handler && elements_.contains(identifier) && handler(identifier);
}

void FlutterElementStore::clear() {
    elements_.clear();
    removeStaleFlutterPlaceholders();
}

void FlutterElementStore::deactivate() {
    isActive_ = false;
    clear();
}

} // namespace kestrelon

/*
 * Turns a positioning question into a script call with five JSON arguments and reads the promise's
 * result back into a NudgeAnchoredPosition. The result is converted within the engine's callback,
 * and only the finished value is posted to the main queue. A question that cannot be written as
 * JSON posts an empty answer the same way, so the caller handles one kind of failure.
 */
#include "presentation/NudgeAnchoredPosition.h"

#include "engine/ContextManager.h"
#include "platform/MainQueue.h"
#include "platform/host/Screen.h"
#include "support/JsonText.h"
#include "support/Logger.h"

#include <QWidget>

#include <cmath>

namespace kestrelon {
namespace {

// Beyond any window; it keeps a wild answer within a widget's integer frame.
constexpr double farthestCoordinate = 1'000'000;

// A missing member becomes a default JSValue, so callers can go on to convert it and supply their
// own fallback.
JSValue member(const JSValue& object, const QString& name) {
    return object.property(name).value_or(JSValue());
}

double coordinate(const JSValue& object, const QString& name) {
    // NaN is tested by itself because std::clamp would hand it through unchanged. Infinity needs
    // no such test: it becomes 1,000,000, as does 2,500,000.
    const double value = member(object, name).toDouble().value_or(0);
    return std::isnan(value) ? 0 : std::clamp(value, -farthestCoordinate, farthestCoordinate);
}

std::optional<QString> rectJson(double x, double y, double width, double height) {
    return toJSONString(QMap<QString, double>{{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

// The engine reads the screen's "width" and "height" as its far edges.
std::optional<QString> screenJson(const QWidget* window) {
    const QMargins insets = safeAreaInsets(window);
    // A window of 400 by 800 with insets of 40 at the top and 20 at the bottom gives y 40 and
    // height 780, which is the bottom edge and not the 740 in between.
    return rectJson(insets.left(), insets.top(), window->width() - insets.right(), window->height() - insets.bottom());
}

std::optional<QString> positionScript(const QWidget* window, const AnchoredPositioningKey& inputs) {
    const QRectF& target = inputs.targetRect;
    // The order here is the order of the arguments in the call. The nudge has no place yet, so its
    // rectangle starts at 0, 0 and carries only its size.
    const std::pair<QString, std::optional<QString>> arguments[]{
        {"targetRectJSON", rectJson(target.x(), target.y(), target.width(), target.height())},
        {"nudgeRectJSON", rectJson(0, 0, inputs.containerSize.width(), inputs.containerSize.height())},
        {"screenRectJSON", screenJson(window)},
        {"positionJSON", toJSONString(inputs.requestedPosition)},
        {"alignmentJSON", toJSONString(inputs.requestedAlignment)},
    };
    QStringList texts;
    QStringList reasons;
    // Goes through all five even after a failure, so that one log line names each that is missing.
    // The texts are used only when none is, since a gap would shift the arguments after it.
    for (const auto& [name, text] : arguments) {
        if (text)
            texts << *text;
        else
            reasons << name + " is nil";
    }
    if (reasons.isEmpty())
        return "globalThis.pinPositioning.position(" + texts.join(", ") + ")";
    logger()->warn("NudgeAnchoredPosition#calculatePosition failed to calculate position: " + reasons.join(", "));
    return std::nullopt;
}

std::optional<NudgeAnchoredPosition> readAnswer(const ContextManager::PromiseResult& result) {
    if (const auto* value = std::get_if<JSValue>(&result))
        return NudgeAnchoredPosition::fromEngineValue(*value);
    logger()->error("Error calculating position: " + std::get<KestrelonEngagementError>(result).description());
    return std::nullopt;
}

} // namespace

AnchoredPositioningKey AnchoredPositioningKey::integral() const {
    // A target at 10.4, 20.6 of 30 by 30 becomes 10, 20 of 31 by 31, and so does one at 10.7,
    // 20.6. The container size stays exact, so any change of it makes a different key.
    return {targetRect.toAlignedRect(), containerSize, requestedPosition, requestedAlignment};
}

QString AnchoredPositioningKey::description() const {
    return QString("AnchoredPositioningKey(targetRect: %1, containerSize: %2, requestedPosition: %3, "
                   "requestedAlignment: %4)")
        .arg(QDebug::toString(targetRect), QDebug::toString(containerSize), requestedPosition, requestedAlignment);
}

NudgeAnchoredPosition NudgeAnchoredPosition::fromEngineValue(const JSValue& engineValue) {
    const JSValue arrow = member(engineValue, "arrow");
    const QString placement = member(engineValue, "placement").toString().value_or(QString());
    // An unknown placement counts as top. The arrow is set in each answer read here, at 0, 0 if
    // the engine gave none.
    return {.x = coordinate(engineValue, "x"),
            .y = coordinate(engineValue, "y"),
            .placement = fromRawValue<Placement>(placement).value_or(Placement::top),
            .arrow = QPointF(coordinate(arrow, "x"), coordinate(arrow, "y")),
            .isHidden = member(engineValue, "isHidden").toBool().value_or(false)};
}

void NudgeAnchoredPosition::calculatePosition(ContextManager& engine, const QWidget* window,
                                              const AnchoredPositioningKey& inputs, Completion completion) {
    const std::optional<QString> script = positionScript(window, inputs);
    if (!script)
        return MainQueue::post(std::bind_front(std::move(completion), std::nullopt));
    engine.evalPromise(*script, [completion = std::move(completion)](const ContextManager::PromiseResult& result) {
        MainQueue::post(std::bind_front(completion, readAnswer(result)));
    });
}

QString NudgeAnchoredPosition::description() const {
    return QString("NudgeAnchoredPosition(x: %1, y: %2, placement: %3, arrow: %4, isHidden: %5)")
        .arg(QString::number(x), QString::number(y), rawValue(placement), arrow ? QDebug::toString(*arrow) : "nil",
             isHidden ? "true" : "false");
}

} // namespace kestrelon

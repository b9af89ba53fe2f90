#pragma once

#include "support/RawValues.h"

#include <QRectF>

#include <functional>

class QWidget;

namespace kestrelon {

class ContextManager;
class JSValue;

// What the engine is asked about a pin or a tooltip.
struct AnchoredPositioningKey {
    // In the coordinates of the overlay's window.
    QRectF targetRect;
    QSizeF containerSize;
    QString requestedPosition;
    QString requestedAlignment;

    // The same with the target rounded outwards: a smaller move than that is not worth a question.
    AnchoredPositioningKey integral() const;
    QString description() const;

    bool operator==(const AnchoredPositioningKey&) const = default;
};

// The engine's answer.
struct NudgeAnchoredPosition {
    // The side of the target on which the nudge ended up.
    enum class Placement {
        top,
        right,
        bottom,
        left,
        topStart,
        topEnd,
        rightStart,
        rightEnd,
        bottomStart,
        bottomEnd,
        leftStart,
        leftEnd
    };
    using Completion = std::function<void(const std::optional<NudgeAnchoredPosition>&)>;

    // The nudge's top left corner in the window.
    double x = 0;
    double y = 0;
    Placement placement = Placement::top;
    std::optional<QPointF> arrow;
    bool isHidden = false;

    // Engine thread only. A member that is missing or of another type takes its default.
    static NudgeAnchoredPosition fromEngineValue(const JSValue& engineValue);

    // Asks the engine without waiting. The completion runs on the main queue; a failure is logged and gives nothing.
    static void calculatePosition(ContextManager& engine, const QWidget* window, const AnchoredPositioningKey& inputs,
                                  Completion completion);

    QString description() const;

    bool operator==(const NudgeAnchoredPosition&) const = default;
};

constexpr auto rawValues(NudgeAnchoredPosition::Placement) {
    return std::array{"top",         "right",     "bottom",       "left",       "top-start",  "top-end",
                      "right-start", "right-end", "bottom-start", "bottom-end", "left-start", "left-end"};
}

} // namespace kestrelon

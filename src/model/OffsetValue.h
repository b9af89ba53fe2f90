#pragma once

#include "model/Record.h"

#include <QPointF>

namespace kestrelon {

// A shift in points, kept as the texts that the engine wrote.
struct OffsetValue {
    QString x;
    QString y;

    // A part that is not a plain finite number counts as 0.
    QPointF numericValues() const;

    static OffsetValue decode(const JsonReader& in);
    QJsonObject encode() const;
    bool operator==(const OffsetValue&) const = default;
};

} // namespace kestrelon

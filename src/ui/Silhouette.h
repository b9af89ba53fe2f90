#pragma once

#include <QPainterPath>

namespace kestrelon::ui {

// The shape that a view fills, from which its shadow and its focus ring take theirs.
struct Silhouette {
    QPainterPath outline;
    double opacity = 1;
};

} // namespace kestrelon::ui

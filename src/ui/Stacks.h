#pragma once

#include "ui/View.h"

namespace kestrelon {

struct StackOptions {
    Alignment alignment = Alignment::center;
    std::optional<double> spacing = {}; // Absent is `defaultSpacing`.

    bool operator==(const StackOptions&) const = default;
};

// Shares its length among the children: higher layout priority first, then the least flexible child.
View HStack(const StackOptions& options, Views children);
View HStack(Views children);
View VStack(const StackOptions& options, Views children);
View VStack(Views children);

// Layers its children, the last one in front.
View ZStack(Alignment alignment, Views children);
View ZStack(Views children);

// Takes the length that its stack has left.
View Spacer(double minLength = defaultSpacing);

// Hands its children to the stack around it. Anywhere else, and under a modifier, it is a `VStack`.
View Group(Views children);

// A group of `make(0)` to `make(count - 1)`.
View ForEach(int count, const std::function<View(int)>& make);

// A group of `make(item)` for each item. Give the views an `id` when items can move.
template <class Items, class Make>
requires(!std::is_arithmetic_v<Items>) View ForEach(const Items& items, const Make& make) {
    Views views;
    for (const auto& item : items)
        views.emplace_back(make(item));
    return Group(std::move(views));
}

struct GeometryProxy {
    QSizeF size;
    // Those of the hosting view, with leading as left, as `View::padding` takes them. Views are never inset by them
    // on their own.
    QMarginsF safeAreaInsets;
};

// Takes all that it is offered, and shows at its top leading corner what `content` makes of that.
View GeometryReader(std::function<View(const GeometryProxy&)> content);

} // namespace kestrelon

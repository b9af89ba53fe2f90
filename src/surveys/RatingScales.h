#pragma once

#include "ui/View.h"

#include <QStringList>

namespace kestrelon {

// The scales keep no state, and draw their buttons in the form-control theme of their environment.

// The chosen value, and whom to tell of a click.
struct RatingSelection {
    std::optional<qint64> rating;
    std::function<void(int)> onSelect;
};

// The words for the two ends of a scale.
struct RatingEndLabels {
    QString lower;
    QString upper;

    bool isEmpty() const { return lower.isEmpty() && upper.isEmpty(); }
    // One at each edge; nothing when both are empty.
    View body(const Environment& env) const;
};

// Stars 1 to `options`, filled up to the rating.
struct RatingStarView {
    qint64 options = 0;
    RatingSelection selection;

    View body(const Environment& env) const;
};

// The numbers 1 to `options`, with their end labels.
View RatingNumberScaleView(qint64 options, const RatingSelection& selection, const RatingEndLabels& labels);

// The same from 0, for a net promoter score.
View RatingNPSView(qint64 options, const RatingSelection& selection, const RatingEndLabels& labels);

// One button for each emoji; the first is worth 1.
struct RatingEmojiView {
    QStringList emojis;
    RatingSelection selection;
    double emojiContentSize = 24;

    View body(const Environment& env) const;
};

} // namespace kestrelon

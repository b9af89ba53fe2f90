#pragma once

#include "model/FormFactorEnums.h"

#include <QMargins>
#include <QRectF>

class QWidget;

namespace kestrelon {

struct NudgeTheme;

// The room that a window gives its nudges, and their frames in it.
struct NudgeStage {
    QSize size;
    QMargins insets;

    static NudgeStage of(const QWidget* window);

    QRectF modalFrame(QSizeF content) const;
    QRectF popoverFrame(QSizeF content, PopoverPosition position) const;
    QRectF bannerFrame(double height, BannerPosition position) const;
    // All that lies above the keyboard, which is empty while there is none.
    QRectF editingFrame(const QRect& keyboard) const;

    // A theme is resolved once, but a window can shrink at any time: this one asks for no more than there is.
    NudgeTheme fitted(NudgeTheme theme) const;

    bool operator==(const NudgeStage&) const = default;
};

} // namespace kestrelon

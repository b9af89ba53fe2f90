#pragma once

#include "model/FormFactor.h"

#include <QSizeF>

class QWidget;

namespace kestrelon {

// A card's place among the host's own widgets. Destroying it detaches the card's view, which it does not own, and
// leaves the host's widgets, their order and their visibility as they were.
class InlineCard {
public:
    // The host may delete the view, along with a parent, at any time.
    InlineCard(QWidget* cardView, const CardFormFactor& card);
    ~InlineCard();

    // Puts the card beside or in place of the target, keeping the view's hidden flag. Every move of the target leads
    // here again, so a call that has nothing to change must touch no widget. The size is 0 by 0 until it is measured.
    void place(QWidget* target, QSizeF contentSize);
};

} // namespace kestrelon

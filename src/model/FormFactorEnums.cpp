/*
 * Maps the alternative JSON texts for a card's position and alignment onto the regular cases and
 * reports any other text as a failure.
 */
#include "model/FormFactorEnums.h"

#include "support/JsonReader.h"

namespace kestrelon {

CardPosition caseForOtherText(CardPosition, const QString& text, const JsonReader& in) {
    if (text != "prepend" && text != "append")
        in.fail("Unknown card embed position: " + text);
    // Anything but "prepend" would become `after` here, so the check above has to come first.
    return text == "prepend" ? CardPosition::before : CardPosition::after;
}

CardAlignment caseForOtherText(CardAlignment, const QString& text, const JsonReader& in) {
    if (text != "left" && text != "right")
        in.fail("Unknown card alignment: " + text);
    return text == "left" ? CardAlignment::start : CardAlignment::end;
}

} // namespace kestrelon

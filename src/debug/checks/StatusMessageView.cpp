/*
 * Lays out a status box in which the symbol, the text, the fill and the border all derive from the
 * one status.
 */
#include "debug/checks/StatusMessageView.h"

#include "debug/shared/DebugCard.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

struct BoxColors {
    QColor background, border;
};

BoxColors boxColors(DebugStatus status) {
    if (status == DebugStatus::error)
        return {{255, 59, 48, 26}, {255, 59, 48, 51}};
    if (status == DebugStatus::info)
        return {Palette::debugIceBlue, Palette::debugPaleBlue};
    // Warnings end up here, and so would a success.
    return {Palette::debugCream, Palette::debugPeach};
}

} // namespace

View StatusMessageView::body(const Environment&) const {
    const QColor color = statusColor(status);
    const auto [background, border] = boxColors(status);
    // The spinner is coloured by its tint, the symbol by the foreground colour set on the whole
    // row.
    const View icon = isLoading ? ProgressView().tint(color) : Symbol(statusSymbol(status));
    // The order matters: the frame widens the row first, then the padding is added, and the
    // background comes last so that it fills both.
    return HStack({.alignment = Alignment::top},
                  {icon.font(TextStyle::subheadline),
                   VStack({.alignment = Alignment::leading}, {Text(message).font(TextStyle::footnote), actionContent})})
        .foregroundColor(color)
        .frame({.maxWidth = infinity})
        .padding()
        .background(background)
        .with(debugCardStyle, border);
}

} // namespace kestrelon

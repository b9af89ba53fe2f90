/*
 * Draws one toast as two views, the card with its symbol, message and close button, and the shadow
 * under it. Both take their shape and fill from `paper`, so the shadow keeps the card's outline.
 * Every colour that depends on the scheme is looked up from the environment in `body`.
 */
#include "debug/ToastView.h"

#include "platform/Localization.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

constexpr double cornerRadius = 12;

struct SystemColors {
    QColor background, separator, secondGray;
};

SystemColors systemColors(const Environment& env) {
    if (env.traits().colorScheme == ColorScheme::dark)
        return {Qt::black, {84, 84, 88, 153}, {99, 99, 102}};
    return {Qt::white, {60, 60, 67, 74}, {174, 174, 178}};
}

View paper(const Environment& env) {
    return RoundedRectangle(cornerRadius).fill(systemColors(env).background);
}

} // namespace

View ToastView::body(const Environment& env) const {
    const View closeButton = Button(onDismiss, Symbol("xmark")
                                                   .font(systemFont(12, QFont::Medium))
                                                   .foregroundColor(systemColors(env).secondGray)
                                                   .frame({.width = 20, .height = 20}))
                                 .accessibilityLabel(localized("Close"));
    // The spacer takes the spare width, which keeps the close button at the far end however short
    // the message is.
    return HStack({.spacing = 12},
                  {Symbol(statusSymbol(status)).font(systemFont(16, QFont::Medium)),
                   Text(message).font(systemFont(14, QFont::Medium)).lineLimit(lineLimit), Spacer(), closeButton})
        .foregroundColor(statusColor(status))
        .padding(Edge::horizontal, 16)
        .padding(Edge::vertical, 12)
        .background(paper(env))
        .overlay(RoundedRectangle(cornerRadius).stroke(systemColors(env).separator, 0.5));
}

View ToastShadow::body(const Environment& env) const {
    // The padding insets the paper by `reach` on each side, so the host must give this view 2 × 28
    // = 56 more width and height than the card for the two to line up.
    return paper(env).shadow(QColor(0, 0, 0, 26), 8, {0, 2}).padding(reach);
}

} // namespace kestrelon

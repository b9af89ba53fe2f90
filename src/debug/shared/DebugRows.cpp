#include "debug/shared/DebugRows.h"

#include "debug/shared/DebugCard.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "ui/Ui.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrelon {

namespace {

constexpr Seconds copiedToastDuration{1.5};

View header(const CollapsibleRow& row, const View& chevron) {
    const View title = Text(row.title).font(TextStyle::subheadline, QFont::DemiBold).with(fullWidthLeading);
    return HStack({row.status ? Symbol(statusSymbol(*row.status)) : EmptyView(), title,
                   chevron.foregroundColor(Palette::debugInk)})
        .foregroundColor(row.status ? statusColor(*row.status) : Palette::debugInk)
        .padding()
        .frame({.maxWidth = infinity});
}

// Whether "Copied!" shows. The time counts from the first copy: another one meanwhile does not extend it.
class CopiedToast {
public:
    bool isShown() const { return isShown_.get(); }

    void show() {
        if (isShown_.peek())
            return;
        setShown(true);
        hiding_ = MainQueue::after(copiedToastDuration, [this] { setShown(false); });
    }

private:
    void setShown(bool isShown) {
        withAnimation({}, [&] { isShown_.set(isShown); });
    }

    Published<bool> isShown_;
    Subscription hiding_;
};

View copiedLabel() {
    return LocalizedText("Copied!")
        .font(TextStyle::caption)
        .foregroundColor(Palette::contentPrimary)
        .padding(8)
        .background(Palette::debugPaleGrey)
        .cornerRadius(debugCornerRadius)
        .transition();
}

} // namespace

View ActionButton::body(const Environment&) const {
    const View card = HStack({Symbol(icon), Text(text).font(TextStyle::subheadline, QFont::Medium)})
                          .padding(QMarginsF(12, 8, 12, 8))
                          .font(TextStyle::subheadline)
                          .foregroundColor(Palette::debugInk)
                          .background(Palette::debugWhite)
                          .with(debugCardStyle, Palette::debugPaleGrey);
    return Button(action, card).with(fullWidthLeading);
}

View CollapsibleRow::body(const Environment& env) const {
    const Binding<bool> isOpen = env.state(isExpanded);
    const Callback toggleExpanded = [isOpen] { withAnimation({}, [&] { isOpen.set(!*isOpen); }); };
    const View chevron = Symbol(*isOpen ? "chevron.up" : "chevron.down");
    const View top = tapBehavior == CollapsibleRowTapBehavior::rowTap
                         ? Button(toggleExpanded, header(*this, chevron))
                         : header(*this, Button(toggleExpanded, chevron).accessibilityLabel(title));
    const View details = content.padding(Edge::horizontal | Edge::bottom).with(fullWidthLeading).transition();
    return VStack({.spacing = 0}, {top, *isOpen ? details : EmptyView()}).background(Palette::debugWhite);
}

View InfoRow::body(const Environment& env) const {
    const auto toast = env.stateObject([] { return std::make_shared<CopiedToast>(); });
    const Callback copy = [toast, value = value] {
        QGuiApplication::clipboard()->setText(value);
        toast->show();
    };
    const View valueText = Text(value)
                               .font(TextStyle::subheadline, QFont::Medium)
                               .foregroundColor(Palette::debugInk)
                               .lineLimit(1)
                               .padding(Edge::horizontal, isHighlighted ? 8 : 0)
                               .background(isHighlighted ? Palette::debugLightGrey : Palette::clear)
                               .cornerRadius(isHighlighted ? debugCornerRadius : 0);
    const View copyButton = Button(copy, Symbol("doc.on.doc")).accessibilityLabel(localized("Copy") + ' ' + title);
    const View trailing = HStack({.spacing = 4}, {valueText, copyButton});
    return HStack({Text(title), trailing.frame({.maxWidth = infinity, .alignment = Alignment::trailing})})
        .font(TextStyle::subheadline)
        .foregroundColor(Palette::debugSlate)
        .padding()
        .frame({.maxWidth = infinity})
        .background(Palette::debugWhite)
        .overlay(ZStack({toast->isShown() ? copiedLabel() : EmptyView()}));
}

View DebugLabeledValueRow::body(const Environment&) const {
    return HStack({Text(title).font(TextStyle::footnote).foregroundColor(Palette::debugSlate), Spacer(),
                   Text(value)
                       .font(TextStyle::footnote, QFont::Medium)
                       .foregroundColor(Palette::debugInk)
                       .multilineTextAlignment(TextAlignment::trailing)
                       .lineLimit(valueLineLimit)});
}

} // namespace kestrelon

/*
 * Lays out the debug sheet: drag handle, tab header, the scrolling content of the selected tab
 * and, during a preview, a bar of actions. The model and the selected tab are kept as state of the
 * sheet, and the header and the content share them, so a tap in the header changes what the
 * content shows. Without a simulation context the header offers the details tab alone and the
 * action bar is left out.
 */
#include "debug/menu/DebugMenuView.h"

#include "debug/logs/DebugLogsTab.h"
#include "debug/menu/DebugDetailsTab.h"
#include "debug/menu/DebugMenuModel.h"
#include "debug/setup/DebugSetupTab.h"
#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugSheetBars.h"
#include "debug/support/DebugSupportMenuView.h"
#include "platform/Localization.h"
#include "support/RawValues.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

enum class DebugTab { details, logs, setup };

constexpr auto rawValues(DebugTab) {
    // The names stand in the order of the enumerators and must be kept in step with them. They
    // serve both as tab labels and as identities of the scroll view.
    return std::array{"Details", "Logs", "Setup"};
}

View tabItem(DebugTab tab, const Binding<DebugTab>& selectedTab) {
    const bool isSelected = tab == *selectedTab;
    const View label = Text(rawValue(tab))
                           .font(systemFont(14, isSelected ? QFont::DemiBold : QFont::Normal))
                           .foregroundColor(isSelected ? Palette::debugBlue : Palette::debugSlate);
    // The underline is present in either state and merely turns clear when the tab is not
    // selected, so the label does not shift on selection.
    return VStack({label, ColorView(isSelected ? Palette::debugBlue : Palette::clear).frame({.height = 2})})
        .onTapGesture([tab, selectedTab] { selectedTab.set(tab); });
}

View supportLink(const DebugMenuModel& model, const Environment& env) {
    // The support page gets its facts as a value gathered while the header is built, not a link to
    // the model.
    const View page = DebugSupportMenuView{model.supportContext(), env.dismiss()};
    const bool isLandscape = currentDisplayType(env.traits()) == DisplayType::phoneLandscape;
    return NavigationLink(page, Symbol("questionmark.circle").font(systemFont(20)).foregroundColor(Palette::debugInk))
        .accessibilityLabel(localized("Support"))
        .padding(Edge::trailing, isLandscape ? 8 : 0);
}

View header(const DebugMenuModel& model, const Binding<DebugTab>& selectedTab, const Environment& env) {
    const DisplayType displayType = currentDisplayType(env.traits());
    const View previewTabs = Group({tabItem(DebugTab::logs, selectedTab), tabItem(DebugTab::setup, selectedTab)});
    // Logs and setup are grouped so that one condition shows or hides both.
    return HStack({.spacing = 24},
                  {tabItem(DebugTab::details, selectedTab), model.menu().simulationContext ? previewTabs : EmptyView(),
                   Spacer(), supportLink(model, env), DebugSheetCloseButton(displayType, env.dismiss())})
        .padding(QMarginsF(16, debugSheetTopPadding(displayType), 24, 0));
}

View tabContent(DebugTab tab, const std::shared_ptr<DebugMenuModel>& model) {
    if (tab == DebugTab::logs)
        return DebugLogsTab{};
    if (tab == DebugTab::setup)
        return DebugSetupTab{model->menu().kestrelonEngagement, model->menu().simulationContext};
    // Details is the fallback, so a new enumerator without a branch of its own would show this
    // tab.
    return DebugDetailsTab{model};
}

View actionLabel(const QString& symbol, const char* text, const QColor& color) {
    return HStack({.spacing = 6}, {Symbol(symbol).font(TextStyle::subheadline),
                                   LocalizedText(text).font(TextStyle::subheadline, QFont::DemiBold)})
        .foregroundColor(color)
        .frame({.maxWidth = infinity})
        .padding(Edge::vertical, 12);
}

View previewActionBar(const std::function<void(bool)>& onClose) {
    const View restart = actionLabel("arrow.clockwise", "Restart Preview", Palette::debugWhite)
                             .background(Palette::debugBlue)
                             .cornerRadius(debugCornerRadius);
    const View close = actionLabel("xmark", "Close Preview", Palette::debugStatusError)
                           .with(debugCardStyle, Palette::debugStatusError);
    // Both buttons call the same callback and differ only in the bound restart flag: true starts
    // the preview again, false ends it.
    return HStack({.spacing = 12},
                  {Button(std::bind_front(onClose, true), restart), Button(std::bind_front(onClose, false), close)})
        .padding(QMarginsF(16, 12, 16, 48));
}

} // namespace

View DebugMenuView::body(const Environment& env) const {
    // The model is held as state because one made afresh for a rebuilt body would lose the loaded
    // list and the choice. It copies this view, but the engagement inside is a reference and stays
    // shared.
    const auto model = env.stateObject([this] { return std::make_shared<DebugMenuModel>(*this); });
    const Binding<DebugTab> selectedTab = env.state(DebugTab::details);
    const View page = VStack({.spacing = 0},
                             {DebugSheetDragHandle(currentDisplayType(env.traits())), header(*model, selectedTab, env),
                              ScrollView(tabContent(*selectedTab, model)).id(rawValue(*selectedTab)),
                              simulationContext ? previewActionBar(onClose) : EmptyView()});
    // The model begins with an empty list, so this first refresh is what gives the details tab its
    // nudges.
    return NavigationStack(page).background(Palette::debugLightGrey).onAppear([model] { model->refreshList(); });
}

} // namespace kestrelon

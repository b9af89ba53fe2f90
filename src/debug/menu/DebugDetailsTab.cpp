/*
 * Builds the details page from the shared model in one of two forms, decided by whether the menu
 * holds a simulation context. While browsing, the page is a notice and a link to the nudge list;
 * during a preview the notice goes and the facts, checks, device details and pin setting follow
 * the link. A choice in the list goes back through the model, which also tells whether the sheet
 * should close.
 */
#include "debug/menu/DebugDetailsTab.h"

#include "debug/DebugEngagement.h"
#include "debug/checks/StatusMessageView.h"
#include "debug/menu/DebugMenuModel.h"
#include "debug/menu/DebugNudgeListView.h"
#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugRows.h"
#include "platform/Localization.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

View DebugBrowseCallout() {
    const View text = StyledText({{localized("Test user mode active."), QFont::Bold},
                                  {localized(" Select a guide or survey below to open the debug preview.")}});
    return DebugCallout(text);
}

View browseNotice(const SimulationState& simulation) {
    // Both conditions are needed: a failed load that left no message gets the ordinary callout,
    // since there would be no text to dereference.
    if (simulation.loadState == SimulationContextLoadState::failed && simulation.errorMessage)
        return StatusMessageView{DebugStatus::error, "Error: " + *simulation.errorMessage};
    return DebugBrowseCallout();
}

View nudgeListLink(const std::shared_ptr<DebugMenuModel>& model, const Callback& dismiss) {
    const DebugNudgeListView list{.selectedVariantId = model->currentVariantId(),
                                  .items = model->lumivoList(),
                                  .onVariantSelected =
                                      [model, dismiss](qint64 variantId) {
                                          // False means that the chosen variant is the one already
                                          // in preview, so the sheet stays open. The list's own
                                          // row leaves the list page in either case.
                                          if (model->selectVariant(variantId))
                                              dismiss();
                                      },
                                  .onCloseOverlay = dismiss,
                                  .onRefresh = [model] { model->refreshList(); }};
    return DebugCard({NavigationLink(list, SelectableRow{.title = model->nudgeTitle(), .showAccessory = true})});
}

View detailsCard(const DebugMenuModel& model) {
    return DebugCard({InfoRow{.title = "Step", .value = model.stepSummary(), .isHighlighted = true},
                      InfoRow{"User", model.userText()}, InfoRow{"Screen", model.screenText()}});
}

View checksCard(const DebugMenuView& menu) {
    const bool isRendering = menu.activeNudge.has_value();
    // Binding true fixes the restart argument, so this callback starts the preview over instead of
    // ending it.
    return DebugCard({LimitView{menu.simulationContext, isRendering, std::bind_front(menu.onClose, true)},
                      TriggerView{menu.simulationContext, menu.onTriggerAnalyticsEvent, menu.onTriggerNone},
                      ThrottleView{menu.kestrelonEngagement, menu.simulationContext, isRendering}});
}

// A row shows only when all of its values are known, and the section only when it has a row.
View deviceSection(const QMap<QString, QString>& properties) {
    static const std::pair<const char*, QStringList> facts[]{{"Platform", {"platform"}},
                                                             {"Operating System", {"osName", "osVersion"}},
                                                             {"Device", {"deviceManufacturer", "deviceModel"}},
                                                             {"SDK", {"library"}}};
    Views rows;
    for (const auto& [title, keys] : facts) {
        QStringList values;
        // A missing key yields a null string, which keeps the gap visible to the test below
        // instead of shortening the list unnoticed.
        for (const QString& key : keys)
            values.append(properties.value(key));
        // Qt treats null and empty strings as equal, so an empty value hides the row as well. With
        // osName "Android" and osVersion "14" the row reads "Android 14"; without the version
        // there is no row.
        if (!values.contains(QString()))
            rows.push_back(Group({InfoRow{title, values.join(' ')}, HorizontalDivider()}));
    }
    if (rows.empty())
        return EmptyView();
    return DebugSection(localized("OTHER DETAILS"), {DebugCard({Group(std::move(rows))})});
}

View previewSections(const DebugMenuModel& model) {
    const DebugMenuView& menu = model.menu();
    return Group({DebugSection(localized("DETAILS"), {detailsCard(model)}),
                  DebugSection(localized("DEBUG"), {checksCard(menu)}),
                  deviceSection(menu.kestrelonEngagement.userDeviceProperties()),
                  DebugSection(localized("ADVANCED"), {PinDebuggingView{menu.onPinRepositionToggleChanged}})});
}

} // namespace

View DebugDetailsTab::body(const Environment& env) const {
    const DebugMenuView& menu = model->menu();
    const bool isPreview = menu.simulationContext.has_value();
    // The simulation state is read only while browsing; with a context the section needs no
    // notice.
    const View notice = isPreview ? EmptyView() : browseNotice(menu.kestrelonEngagement.simulation().get());
    return VStack({.alignment = Alignment::leading, .spacing = 24},
                  {DebugSection(localized("GUIDE / SURVEY"), {notice, nudgeListLink(model, env.dismiss())}),
                   isPreview ? previewSections(*model) : EmptyView()})
        .padding();
}

} // namespace kestrelon

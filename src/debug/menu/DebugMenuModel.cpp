/*
 * Keeps a copy of the menu the sheet was opened with and turns it into display texts that fall
 * back to a placeholder. The facts of the preview stay fixed, while the nudge list and the current
 * choice are published and may change. The list starts empty and is filled by refreshList.
 */
#include "debug/menu/DebugMenuModel.h"

#include "debug/DebugEngagement.h"

namespace kestrelon {

// The initialiser of currentVariantId_ reads menu_, so menu_ must stay declared before it in the
// class.
DebugMenuModel::DebugMenuModel(DebugMenuView menu) : menu_(std::move(menu)), currentVariantId_(simulatedVariantId()) {}

QString DebugMenuModel::nudgeTitle() const {
    for (const GuideOrSurvey& item : lumivoList()) {
        if (item.id == currentVariantId())
            return item.title;
    }
    // Reached while the list is still empty or lacks the chosen variant; the context then supplies
    // the title.
    return menu_.simulationContext ? menu_.simulationContext->simulatedNudge.title : "No guide or survey selected";
}

QString DebugMenuModel::variantIdText() const {
    const std::optional<qint64> variantId = currentVariantId();
    return variantId ? QString::number(*variantId) : "-";
}

QString DebugMenuModel::stepSummary() const {
    if (!menu_.activeNudge)
        return "-";
    // The index counts from zero: index 0 of a nudge with three steps gives "1 of 3".
    return QString("%1 of %2").arg(menu_.stepIndex + 1).arg(menu_.activeNudge->steps.size());
}

QString DebugMenuModel::userText() const {
    const auto& context = menu_.simulationContext;
    return context && context->endUser && context->endUser->userId ? *context->endUser->userId : "No user";
}

QString DebugMenuModel::screenText() const {
    return menu_.simulationContext ? menu_.simulationContext->screen : "No screen detected";
}

DebugSupportContext DebugMenuModel::supportContext() const {
    return {.nudgeTitle = nudgeTitle(),
            .variantId = variantIdText(),
            .projectApiKey = menu_.kestrelonEngagement.config().apiKey,
            .stepSummary = stepSummary(),
            .userId = userText(),
            .screen = screenText(),
            .userDeviceProperties = menu_.kestrelonEngagement.userDeviceProperties()};
}

void DebugMenuModel::refreshList() {
    lumivoList_.set(menu_.kestrelonEngagement.getAllLumivo());
}

bool DebugMenuModel::selectVariant(qint64 variantId) {
    // Recorded before the comparison, so the selection also returns to the running variant after
    // another was chosen.
    currentVariantId_.set(variantId);
    if (variantId == simulatedVariantId())
        return false;
    // The running session ends before the next one starts.
    menu_.kestrelonEngagement.stopDebugSession();
    menu_.kestrelonEngagement._startNudgeDebug(variantId);
    return true;
}

std::optional<qint64> DebugMenuModel::simulatedVariantId() const {
    if (!menu_.simulationContext)
        return std::nullopt;
    return menu_.simulationContext->simulatedNudge.variantId;
}

} // namespace kestrelon

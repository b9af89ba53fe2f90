#pragma once

#include "debug/menu/DebugMenuView.h"
#include "debug/shared/DebugSupportContext.h"

#include <kestrelon/GuideOrSurvey.h>

namespace kestrelon {

// What one debug sheet knows and has chosen. A body that reads it follows its changes.
class DebugMenuModel {
public:
    explicit DebugMenuModel(DebugMenuView menu);

    const DebugMenuView& menu() const { return menu_; }
    const QList<GuideOrSurvey>& lumivoList() const { return lumivoList_.get(); }
    std::optional<qint64> currentVariantId() const { return currentVariantId_.get(); }

    QString nudgeTitle() const;
    QString variantIdText() const;
    QString stepSummary() const;
    QString userText() const;
    QString screenText() const;
    DebugSupportContext supportContext() const;

    void refreshList();
    // Starts the variant's preview and returns true, unless that is the preview under way.
    bool selectVariant(qint64 variantId);

private:
    std::optional<qint64> simulatedVariantId() const;

    const DebugMenuView menu_;
    Published<QList<GuideOrSurvey>> lumivoList_;
    Published<std::optional<qint64>> currentVariantId_;
};

} // namespace kestrelon

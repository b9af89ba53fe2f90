#pragma once

#include "ui/View.h"

#include <kestrelon/GuideOrSurvey.h>

namespace kestrelon {

// A title with a check mark when it is selected, or else a chevron when it leads somewhere.
struct SelectableRow {
    QString title;
    bool showAccessory = false;
    bool isSelected = false;

    View body(const Environment& env) const;
};

// The page on which a test user searches for the nudge to preview. Choosing one leaves the page.
struct DebugNudgeListView {
    std::optional<qint64> selectedVariantId;
    QList<GuideOrSurvey> items;
    std::function<void(qint64)> onVariantSelected;
    Callback onCloseOverlay;
    Callback onRefresh;

    View body(const Environment& env) const;
};

} // namespace kestrelon

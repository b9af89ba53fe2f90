#pragma once

#include "ui/Sheet.h"

namespace kestrelon {

// Asks before a sheet that holds unsaved text is swiped or clicked away.
class DebugSheetPresentationDelegate : public std::enable_shared_from_this<DebugSheetPresentationDelegate> {
public:
    // Shows `content` in a sheet that this delegate guards, and in whose environment it stands.
    void present(QWidget& presenter, const View& content);

    bool hasUnsavedText = false;
    QPointer<Sheet> presentedDebugSheet;

private:
    void confirmDismissal();
};

// Null outside a debug sheet.
struct DebugSheetPresentationDelegateKey {
    using Value = std::shared_ptr<DebugSheetPresentationDelegate>;
    static Value defaultValue() { return {}; }
};

} // namespace kestrelon

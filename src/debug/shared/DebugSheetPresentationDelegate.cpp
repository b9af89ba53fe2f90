/*
 * Presents the sheet and lets unsaved text hold it open: an attempt to dismiss it then brings up
 * an alert, whose "Close" button dismisses the sheet directly.
 */
#include "debug/shared/DebugSheetPresentationDelegate.h"

#include "ui/Dialogs.h"

namespace kestrelon {

void DebugSheetPresentationDelegate::present(QWidget& presenter, const View& content) {
    // A shared_ptr must already own this delegate. The sheet's callbacks hold it as well, so it
    // lives at least as long as they do.
    const auto self = shared_from_this();
    presentedDebugSheet = Sheet::present(presenter, content.environment<DebugSheetPresentationDelegateKey>(self),
                                         {.shouldDismiss = [self] { return !self->hasUnsavedText; },
                                          .onDismissAttempt = [self] { self->confirmDismissal(); }});
}

void DebugSheetPresentationDelegate::confirmDismissal() {
    const Callback close = [sheet = presentedDebugSheet] {
        if (sheet)
            sheet->dismiss();
    };
    presentAlert(*presentedDebugSheet,
                 {.title = "Close bug report?",
                  .message = "You'll lose your changes if you close this.",
                  .buttons = {{"Cancel", ButtonRole::cancel}, {"Close", ButtonRole::destructive, close}}});
}

} // namespace kestrelon

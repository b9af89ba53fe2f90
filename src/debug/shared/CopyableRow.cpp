/*
 * Hands the caller's row a copy button and lays a short confirmation over the result. The toast
 * lives in the environment's state and the button's callback shares it, so a click reaches the
 * same object that the body reads.
 */
#include "debug/shared/CopyableRow.h"

#include "debug/shared/DebugCard.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "ui/Ui.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrelon {

namespace {

constexpr Seconds copiedToastDuration{1.5};

// Whether "Copied!" shows. The time counts from the first copy: another one meanwhile does not extend it.
class CopiedToast {
public:
    bool isShown() const { return isShown_.get(); }

    void show() {
        // After copies at 0 and 1 second the label still goes at 1.5 seconds, though the clipboard
        // has been written both times.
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

View CopyableRow::body(const Environment& env) const {
    const auto toast = env.stateObject([] { return std::make_shared<CopiedToast>(); });
    // The callback owns its text and its toast, because a click comes after this body has
    // returned.
    const Callback copy = [toast, text = text] {
        QGuiApplication::clipboard()->setText(text);
        toast->show();
    };
    const View copyButton = Button(copy, Symbol("doc.on.doc")).accessibilityLabel(localized("Copy") + ' ' + title);
    return row(copyButton).overlay(ZStack({toast->isShown() ? copiedLabel() : EmptyView()}));
}

} // namespace kestrelon

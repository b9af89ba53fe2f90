#pragma once

#include "ui/ModalView.h"

namespace kestrelon {

struct SheetOptions {
    // Asked when the user drags the sheet down, clicks beside it or presses Escape. Absent means yes.
    std::function<bool()> shouldDismiss = {};
    // The answer was no.
    Callback onDismissAttempt = {};
};

// A page that slides up over the dimmed window: nearly full height in a narrow one, a centred card in a wide one,
// and all of a low one.
class Sheet final : public ModalView {
public:
    // Covers the window of `presenter`. The sheet deletes itself once dismissed, and goes away with the presenter:
    // keep it in a `QPointer`.
    static Sheet* present(QWidget& presenter, const View& content, SheetOptions options = {});

    // Slides the sheet out, then calls `completion`. The content does the same with `Environment::dismiss`.
    void dismiss(Callback completion = {});

private:
    struct Model;
    struct Page;

    Sheet(QWidget& presenter, const View& content, SheetOptions options);

    void requestDismissal();
    void finishDismissal();

    std::shared_ptr<Model> model_;
};

} // namespace kestrelon

#pragma once

#include "ui/HostingView.h"

namespace kestrelon {

struct SheetOptions {
    // Asked when the user drags the sheet down, clicks beside it or presses Escape. Absent means yes.
    std::function<bool()> shouldDismiss = {};
    // The answer was no.
    Callback onDismissAttempt = {};
    // The sheet has gone, whoever closed it.
    Callback onDismissed = {};
};

// A page that slides up over its dimmed parent: nearly full height in a narrow one, a centred card in a wide one,
// and all of a low one. It follows the parent's size and runs no event loop.
class Sheet final : public HostingView {
public:
    // The sheet belongs to `parent` and deletes itself once dismissed: keep it in a `QPointer`.
    static Sheet* present(QWidget& parent, const View& content, SheetOptions options = {});

    // Slides the sheet out, then calls `completion`. The content does the same with `Environment::dismiss`.
    void dismiss(Callback completion = {});

private:
    struct Model;
    struct Page;

    Sheet(QWidget& parent, const View& content, SheetOptions options);

    void requestDismissal();
    void finishDismissal();

    std::shared_ptr<Model> model_;
};

} // namespace kestrelon

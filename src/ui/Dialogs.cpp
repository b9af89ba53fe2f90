/*
 * Builds alerts and lists of choices as views and shows them in a `ModalView`. `presentAlert`
 * fills a new modal directly, while the two `View` modifiers go through a `DialogNode`, which
 * opens, refills or takes down its modal as the binding changes. Buttons, Escape and a tap beside
 * a list of choices all end in the same `Choose` callback, which closes the modal, resets the
 * binding if there is one, and only then runs the button's action.
 */
#include "ui/Dialogs.h"

#include "ui/ModalView.h"
#include "ui/Ui.h"
#include "ui/ViewNode.h"

#include <algorithm>

namespace kestrelon {

namespace {

enum class DialogStyle { alert, choices };

// Closes the dialog, then runs the action, if any.
using Choose = std::function<void(const Callback& action)>;

// Holds everything by value, so that the callbacks made from it can keep copies and do not depend
// on the view that made them.
struct DialogView {
    Dialog dialog;
    DialogStyle style;
    Choose choose;

    View body(const Environment& env) const {
        // The first pass draws the dialog at an opacity of 0.01. `onAppear` then writes the state
        // inside an animation, which fades it in over 0.15 seconds.
        const Binding<bool> isShown = env.state(false);
        const bool isDark = env.traits().colorScheme == ColorScheme::dark;
        const QColor paper = isDark ? QColor(44, 44, 46) : QColor(250, 250, 252);
        const bool isAtBottom = style == DialogStyle::choices && env.traits().horizontalSizeClass == SizeClass::compact;
        const View panel = style == DialogStyle::alert ? alert(paper) : choices(paper);
        // An alert gets no tap action, so it stays until a button or Escape closes it.
        const Callback tapBeside = style == DialogStyle::choices ? Callback([*this] { cancel(); }) : nullptr;
        return ZStack(isAtBottom ? Alignment::bottom : Alignment::center,
                      {ColorView(ModalView::dimming).onTapGesture(tapBeside), panel.padding(8)})
            .foregroundColor(isDark ? Qt::white : Qt::black)
            .multilineTextAlignment(TextAlignment::center)
            .opacity(*isShown ? 1 : 0.01)
            .onAppear([isShown] { withAnimation(Animation::easeOut(0.15), [&] { isShown.set(true); }); });
    }

    void cancel() const {
        // Takes the first cancelling button. Without one the dialog still closes, but no action
        // runs.
        const auto found = std::ranges::find(dialog.buttons, ButtonRole::cancel, &DialogButton::role);
        choose(found == dialog.buttons.end() ? nullptr : found->action);
    }

    View alert(const QColor& paper) const {
        Views buttons = buttonsWhere(false);
        const Views cancels = buttonsWhere(true);
        // Two buttons stand side by side with the cancelling one first; more stand in a column that it ends.
        const bool isRow = dialog.buttons.size() == 2;
        // With Delete and a cancelling Keep, the row reads Keep, Delete. With A, a cancelling C
        // and B, the column reads A, B, C.
        buttons.insert(isRow ? buttons.begin() : buttons.end(), cancels.begin(), cancels.end());
        const View row =
            isRow ? HStack({.spacing = 0}, buttons).overlay(hairline().frame({.width = 1})) : column(buttons);
        return card(VStack({.spacing = 0}, {header(Text(dialog.title).font(TextStyle::headline)), row}), paper)
            .frame({.maxWidth = 280});
    }

    View choices(const QColor& paper) const {
        const View title = Text(dialog.title).font(TextStyle::footnote, QFont::DemiBold).foregroundColor(Qt::gray);
        const View list =
            FittingScrollView(column(buttonsWhere(false)).fixedSize(false, true), {.showsIndicators = true});
        // These get a card of their own outside the scroll view, so they stay in place while a
        // long list scrolls.
        const Views cancels = buttonsWhere(true);
        return VStack({card(VStack({.spacing = 0}, {header(title), list}), paper),
                       cancels.empty() ? EmptyView() : card(column(cancels), paper)})
            .frame({.maxWidth = 400});
    }

    View header(const View& title) const {
        const View message = dialog.message.isEmpty() ? EmptyView() : Text(dialog.message).font(TextStyle::footnote);
        return VStack({.spacing = 4}, {title, message})
            .padding()
            .frame({.maxWidth = infinity})
            .overlay(hairline().frame({.height = 1}), Alignment::bottom);
    }

    Views buttonsWhere(bool isCancel) const {
        Views buttons;
        for (const DialogButton& button : dialog.buttons) {
            // Keeps the buttons of one kind, cancelling or not, in the order in which the dialog
            // lists them.
            if ((button.role == ButtonRole::cancel) != isCancel)
                continue;
            const View label = Text(button.title)
                                   .font(TextStyle::body, isCancel ? QFont::DemiBold : QFont::Normal)
                                   .foregroundColor(button.role == ButtonRole::destructive ? QColor(255, 59, 48)
                                                                                           : TintKey::defaultValue())
                                   .padding(13)
                                   .frame({.maxWidth = infinity});
            buttons.push_back(Button([choose = choose, action = button.action] { choose(action); }, label));
        }
        return buttons;
    }

    static View hairline() { return ColorView(QColor(128, 128, 128, 64)); }

    static View column(const Views& rows) {
        Views parts;
        // The line goes before each row but the first, so three rows get two lines and a single
        // row none.
        for (const View& row : rows)
            parts.insert(parts.end(), {parts.empty() ? EmptyView() : hairline().frame({.height = 1}), row});
        return VStack({.spacing = 0}, std::move(parts));
    }

    static View card(const View& content, const QColor& paper) { return content.background(paper).cornerRadius(14); }
};

void fill(ModalView& modal, const Dialog& dialog, DialogStyle style, const Callback& onClose) {
    // Holds the modal by reference, so it must not be called once the modal is deleted. `onClose`
    // comes before the action, so that an action which sets the binding to true again has the last
    // word.
    const Choose choose = [&modal, onClose](const Callback& action) {
        modal.takeDown();
        if (onClose)
            onClose();
        if (action)
            action();
    };
    const DialogView view{dialog, style, choose};
    modal.onEscape = [view] { view.cancel(); };
    modal.setRootView(View(view).accessibilityRole(AccessibilityRole::dialog));
}

// Ties a modal to a place in the view tree: `update` only notes the new props, `geometryDidChange`
// acts on them, and unmounting takes the modal down.
class DialogNode final : public ViewNode {
public:
    struct Props {
        Dialog dialog;
        DialogStyle style;
        bool isPresented;
        Callback onClose;
    };

    void update(const Props& props) {
        props_ = props;
        // Stays set through a measuring pass, which must not open a dialog, until
        // `geometryDidChange` clears it.
        needsUpdate_ = true;
        if (!environment().isMeasuring())
            followGeometry();
    }

private:
    // Not in `update`, which also runs for measuring.
    void geometryDidChange() override {
        // A change of geometry without new props ends here, so moving the view does not rebuild
        // the dialog.
        if (!std::exchange(needsUpdate_, false))
            return;
        if (!props_.isPresented) {
            takeDown();
            return;
        }
        // Choosing a button takes the modal down without clearing `modal_`, so a hidden one counts
        // as gone. One still on show is refilled in place.
        if (!modal_ || modal_->isHidden())
            modal_ = new ModalView(*host());
        fill(*modal_, props_.dialog, props_.style, props_.onClose);
    }

    void willUnmount() override { takeDown(); }

    void takeDown() {
        // Clears the pointer before the call, so that a second call, or one made from within the
        // first, finds nothing to take down.
        if (modal_)
            std::exchange(modal_, nullptr)->takeDown();
    }

    Props props_{};
    // Becomes null by itself when the modal is deleted elsewhere.
    QPointer<ModalView> modal_;
    bool needsUpdate_ = false;
};

View presenting(const View& content, const Binding<bool>& isPresented, const Dialog& dialog, DialogStyle style) {
    return Body([=](const Environment&) {
        // The binding is read inside the body, so a body that observes it runs again after a write
        // and hands the node new props.
        return makeView<DialogNode>({dialog, style, *isPresented, [isPresented] { isPresented.set(false); }},
                                    {content});
    });
}

} // namespace

void presentAlert(QWidget& presenter, const Dialog& dialog) {
    // There is no binding to reset here, hence no `onClose`.
    fill(*new ModalView(presenter), dialog, DialogStyle::alert, nullptr);
}

View View::alert(const Binding<bool>& isPresented, const Dialog& dialog) const {
    return presenting(*this, isPresented, dialog, DialogStyle::alert);
}

View View::confirmationDialog(const Binding<bool>& isPresented, const Dialog& dialog) const {
    return presenting(*this, isPresented, dialog, DialogStyle::choices);
}

} // namespace kestrelon

#pragma once

#include "ui/Animation.h"
#include "ui/Environment.h"
#include "ui/Fonts.h"
#include "ui/Layout.h"

#include <QBrush>
#include <QString>

#include <vector>

namespace kestrelon {

class Shape;
class View;
class ViewNode;
struct Dialog;

using Views = std::vector<View>;

// What a view says about its node. See `makeView` in ViewNode.h.
class ViewElement {
public:
    virtual ~ViewElement() = default;

    // Elements of one type can update each other's nodes.
    virtual ui::TypeTag type() const = 0;
    virtual std::unique_ptr<ViewNode> makeNode() const = 0;
    virtual void update(ViewNode& node) const = 0;
    // Whether a node that shows `other`, of the same type, needs no update.
    virtual bool equals(const ViewElement& /*other*/) const { return false; }
};

// The element of a struct with a body.
class BodyElement : public ViewElement {
public:
    virtual View body(const Environment& env) const = 0;

    std::unique_ptr<ViewNode> makeNode() const final;
    void update(ViewNode& node) const final;
};

template <class T>
concept HasBody = requires(const T& view, const Environment& env) {
    view.body(env);
};

struct DragGesture {
    double minimumDistance = 10;
    // Leaves a drag that starts more up or down than sideways to the views around.
    bool isHorizontal = false;
    // Both get the translation since the press.
    std::function<void(QPointF)> onChanged = {};
    std::function<void(QPointF)> onEnded = {};
};

enum class AccessibilityRole { group, text, image, button, link, toggle, radioButton, textField, progress, dialog };

// A description of something on screen: an immutable value, cheap to copy. Each modifier returns a new view that
// wraps this one, so their order matters.
//
// A view keeps its state, its widgets and its focus while the same kinds of view lead to it from the root, in the
// same positions among their siblings or with the same `id`. So write `condition ? view : EmptyView()` in place of
// leaving a child out, and vary a modifier's argument in place of applying it only sometimes.
class View {
public:
    // Nothing: it takes no space and no spacing in a stack, and stays nothing under every modifier.
    View() = default;
    explicit View(std::shared_ptr<const ViewElement> element) : element_(std::move(element)) {}

    // A struct with `View body(const Environment&) const`. If it has no fields, or an `operator==` that finds it
    // unchanged, a rebuild of its parent passes it by.
    template <HasBody T>
    View(T view); // NOLINT(google-explicit-constructor)

    // Identifies the view among its siblings; with another id it starts afresh. Apply it last.
    View id(const QString& id) const;
    View id(qint64 id) const;

    // Applies a modifier of your own: `view.with(cardStyle, color)` is `cardStyle(view, color)`.
    template <class Modifier, class... Arguments>
    View with(const Modifier& modifier, Arguments&&... arguments) const {
        return modifier(*this, std::forward<Arguments>(arguments)...);
    }

    // Layout

    // With a maximum, the frame takes as much of the offer as it may. Within the frame the content is aligned.
    View frame(const Frame& frame) const;
    View padding(double length = defaultPadding) const;
    View padding(Edge edges, double length = defaultPadding) const;
    // The left margin is the leading one, on the right in a right-to-left layout.
    View padding(const QMarginsF& margins) const;
    // Takes the ideal length on these axes, whatever is offered.
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    // The largest box of this width over height that fits into what is offered.
    View aspectRatio(double ratio) const;
    // A stack serves the children of higher priority first.
    View layoutPriority(double priority) const;
    // The other view is offered this one's size and does not change it.
    View overlay(const View& view, Alignment alignment = Alignment::center) const;
    View background(const View& view, Alignment alignment = Alignment::center) const;
    View background(const QBrush& brush) const;

    // Drawing

    View clipShape(const Shape& shape) const;
    View clipped() const;
    View cornerRadius(double radius) const;
    // The shadow of the content's outline: its background, clip shape or filled shape. Bare text casts none.
    View shadow(const QColor& color, double radius, QPointF offset = {}) const;
    // At 0 the view takes no input either.
    View opacity(double opacity) const;
    View offset(QPointF offset) const;
    // Scales about the centre, without changing the layout.
    View scaleEffect(double scale) const;
    // A measuring copy: laid out, but not drawn, hit or read out. Inside it only `measureSize` fires, no widget is
    // made, and `Environment::isMeasuring` is true. It has its own state, so it never sees what the shown copy
    // loads: to learn the height of live content, read that content's own size.
    View hidden() const;

    // Inherited by all views inside

    template <class Key>
    View environment(typename Key::Value value) const {
        using Value = typename Key::Value;
        return withEnvironment(ui::typeTag<Key>, std::make_shared<Value>(std::move(value)), comparisonOf<Value>());
    }
    template <class T>
    View environmentObject(std::shared_ptr<T> object) const {
        return withEnvironment(ui::typeTag<T>, std::move(object), nullptr);
    }
    View font(const QFont& font) const;
    View font(TextStyle style) const;
    View font(TextStyle style, QFont::Weight weight) const;
    // An absent colour keeps the inherited one.
    View foregroundColor(const std::optional<QColor>& color) const;
    // The colour of carets, selections, focus rings and spinners.
    View tint(const QColor& color) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View lineLimit(std::optional<int> limit) const;
    View lineSpacing(double spacing) const;
    // Controls and gestures inside take no input. Their look is the caller's to change.
    View disabled(bool isDisabled = true) const;

    // Input. What is drawn takes the pointer, front to back; of the views around it the innermost handler gets it.

    // The whole frame takes the taps.
    View onTapGesture(Callback action) const;
    // The whole frame takes the drags. Once one has begun, the button under the pointer no longer fires.
    View gesture(DragGesture drag) const;
    // Makes the whole frame take the pointer, also where nothing is drawn.
    View contentShape() const;
    View allowsHitTesting(bool isAllowed) const;

    // Events. They are delivered after the layout and before the next paint, and may write state or destroy the host.

    // When the view joins the tree, and when it leaves it or the host is destroyed.
    View onAppear(Callback action) const;
    View onDisappear(Callback action) const;
    // When a rebuild brings another `value`; not for the first one. `action` takes the new value, and is left out if
    // by its turn a newer one has come or the view has gone.
    template <class T, class Function>
    View onChange(T value, Function action) const {
        auto shared = std::make_shared<T>(std::move(value));
        return onChangeOf(shared, &areEqual<T>, [shared, action = std::move(action)] { action(*shared); });
    }
    // The laid-out size: the first one, then every other one.
    View measureSize(std::function<void(QSizeF)> action) const;

    // Animation

    // Animates what changes inside in a rebuild that also changes `value`; absent switches animation off for it.
    template <class T>
    View animation(std::optional<Animation> animation, T value) const {
        return animationOf(animation, std::make_shared<T>(std::move(value)), &areEqual<T>);
    }
    // How the view comes and goes when it takes the place of another one, such as `EmptyView()`.
    View transition(const Transition& transition = {}) const;

    // Accessibility. These describe the one element inside, or else a group around the elements inside.

    View accessibilityLabel(const QString& label) const;
    View accessibilityValue(const QString& value) const;
    View accessibilityIdentifier(const QString& identifier) const;
    View accessibilityRole(AccessibilityRole role) const;
    View accessibilityChecked(bool isChecked) const;
    View accessibilityHidden(bool isHidden = true) const;
    // Makes one element of all that are inside.
    View accessibilityCombined() const;

    // Dialogs (Dialogs.h). They cover the window while the binding is true; any way of closing them clears it.

    View alert(const Binding<bool>& isPresented, const Dialog& dialog) const;
    // A list of choices, which scrolls when it is long. A click beside it cancels.
    View confirmationDialog(const Binding<bool>& isPresented, const Dialog& dialog) const;

    const std::shared_ptr<const ViewElement>& element() const { return element_; }
    const std::optional<QString>& identity() const { return identity_; }

    using Comparison = bool (*)(const void*, const void*);

private:
    template <class T>
    class BodyOf;

    template <class T>
    static bool areEqual(const void* a, const void* b) {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    }

    // A record's `==` may look at its id alone, so only plain values count as unchanged in an environment.
    template <class T>
    static Comparison comparisonOf() {
        if constexpr (std::is_scalar_v<T>)
            return &areEqual<T>;
        else
            return nullptr;
    }

    template <class Key>
    View withComparable(const typename Key::Value& value) const;
    View withEnvironment(ui::TypeTag key, std::shared_ptr<void> value, Comparison equal) const;
    View onChangeOf(std::shared_ptr<void> value, Comparison equal, Callback action) const;
    View animationOf(std::optional<Animation> animation, std::shared_ptr<void> value, Comparison equal) const;

    std::shared_ptr<const ViewElement> element_;
    std::optional<QString> identity_;
};

template <class T>
class View::BodyOf final : public BodyElement {
public:
    explicit BodyOf(T view) : view_(std::move(view)) {}

    ui::TypeTag type() const override { return ui::typeTag<T>; }
    View body(const Environment& env) const override { return view_.body(env); }

    bool equals([[maybe_unused]] const ViewElement& other) const override {
        if constexpr (std::equality_comparable<T>)
            return view_ == static_cast<const BodyOf&>(other).view_;
        else
            return std::is_empty_v<T>;
    }

private:
    T view_;
};

template <HasBody T>
View::View(T view) : element_(std::make_shared<BodyOf<T>>(std::move(view))) {}

inline View EmptyView() {
    return {};
}

// A view with a body but no struct: `Body([title](const Environment& env) { return …; })`.
template <class Function>
View Body(Function function) {
    struct Closure {
        Function function;
        View body(const Environment& env) const { return function(env); }
    };
    return Closure{std::move(function)};
}

} // namespace kestrelon

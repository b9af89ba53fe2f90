/*
 * Passes changed values down to the views inside a view, one key at a time. Each public modifier
 * ends in withEnvironment, which wraps the view in an EnvironmentNode carrying a type tag, a
 * shared value and a comparison. The node's update derives the inner environment from the outer
 * one, and updateChildren hands on whatever the last update left.
 */
#include "ui/modifiers/Modifier.h"

namespace kestrelon {

namespace {

// Hands down the very same environment for as long as nothing has changed, which lets the views inside be passed by.
class EnvironmentNode final : public ViewNode {
public:
    struct Props {
        ui::TypeTag key = nullptr; // Null changes nothing.
        std::shared_ptr<void> value;
        View::Comparison equal = nullptr;
    };

    void update(const Props& props) {
        if (outer_ == environment() && holds(props))
            return;
        props_ = props;
        outer_ = environment();
        inner_ = props.key ? outer_.with(props.key, props.value) : outer_;
    }

    void updateChildren(const Views& views) override { setChildren(views, inner_); }

private:
    bool holds(const Props& props) const {
        // Keys are compared first, so equal gets two values of one key. withComparable makes a new
        // pointer on each call, so there it is the comparison, not the pointer test, that finds an
        // unchanged value.
        return props.key == props_.key &&
               (props.value == props_.value || (props.equal && props.equal(props.value.get(), props_.value.get())));
    }

    void collectLayoutItems(std::vector<ViewNode*>& items) override { child().collectLayoutItems(items); }

    Props props_;
    Environment outer_;
    Environment inner_;
};

} // namespace

View View::withEnvironment(ui::TypeTag key, std::shared_ptr<void> value, Comparison equal) const {
    return ui::modified<EnvironmentNode>(*this, {key, std::move(value), equal});
}

template <class Key>
View View::withComparable(const typename Key::Value& value) const {
    using Value = typename Key::Value;
    return withEnvironment(ui::typeTag<Key>, std::make_shared<Value>(value), &areEqual<Value>);
}

View View::font(const QFont& font) const {
    return withComparable<FontKey>(font);
}

View View::font(TextStyle style) const {
    return font(systemFont(style));
}

View View::font(TextStyle style, QFont::Weight weight) const {
    return font(systemFont(style, weight));
}

View View::foregroundColor(const std::optional<QColor>& color) const {
    // The null key makes the inner environment a copy of the outer one, so a colour set further
    // out stays in force.
    return color ? withComparable<ForegroundColorKey>(*color) : withEnvironment(nullptr, nullptr, nullptr);
}

View View::tint(const QColor& color) const {
    return withComparable<TintKey>(color);
}

View View::multilineTextAlignment(TextAlignment alignment) const {
    return withComparable<TextAlignmentKey>(alignment);
}

View View::lineLimit(std::optional<int> limit) const {
    // No limit is a value of its own here and replaces one set further out.
    return withComparable<LineLimitKey>(limit);
}

View View::lineSpacing(double spacing) const {
    return withComparable<LineSpacingKey>(spacing);
}

// Never writes true: a view cannot enable itself inside a disabled one.
View View::disabled(bool isDisabled) const {
    return isDisabled ? withComparable<IsEnabledKey>(false) : withEnvironment(nullptr, nullptr, nullptr);
}

} // namespace kestrelon

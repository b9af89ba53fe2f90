#pragma once

#include "platform/host/Screen.h"
#include "support/Published.h"
#include "ui/Binding.h"

#include <QColor>
#include <QFont>

#include <memory>
#include <optional>

namespace kestrelon {

using Callback = std::function<void()>;

namespace ui {

// Tells types apart by address, which is cheaper than comparing their names.
using TypeTag = const void*;
template <class T>
inline char typeAnchor = 0;
template <class T>
inline constexpr TypeTag typeTag = &typeAnchor<T>;

// The line of a body that asks for a state.
struct StateSite {
    const char* file;
    int line;

    static StateSite here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) { return {file, line}; }
};

// The running body's storage for that line; empty the first time.
std::shared_ptr<void>& stateStorage(StateSite site, TypeTag type);

} // namespace ui

// What a view inherits from the views around it, and the door to its own state. Cheap to copy.
//
// A key is a plain struct that needs nothing from this folder:
//
//     struct StepIndexKey {
//         using Value = int;
//         static Value defaultValue() { return 0; }
//     };
class Environment {
public:
    // The value of the nearest `View::environment<Key>`, else the key's default, which is made once.
    template <class Key>
    const typename Key::Value& get() const {
        using Value = typename Key::Value;
        if (const auto* found = find(ui::typeTag<Key>))
            return *static_cast<const Value*>(found->get());
        static const Value fallback = Key::defaultValue();
        return fallback;
    }

    // The object of the nearest `View::environmentObject<T>`, or null. Reading its `Published` members in a body
    // is all it takes to observe them.
    template <class T>
    std::shared_ptr<T> object() const {
        const auto* found = find(ui::typeTag<T>);
        return found ? std::static_pointer_cast<T>(*found) : nullptr;
    }

    // A value that lasts as long as the view keeps its identity. Only inside a body, where it may stand under a
    // condition: it is known by its line. Writing an equal value does nothing.
    template <class T>
    Binding<T> state(T initial, ui::StateSite site = ui::StateSite::here()) const {
        const auto cell = stateObject([&] { return std::make_shared<Published<T>>(std::move(initial)); }, site);
        return {[cell] { return cell->get(); }, [cell](T value) { cell->set(std::move(value)); }};
    }

    // An object that the view owns. `make` returns a `std::shared_ptr` and runs once for each identity.
    template <class Make>
    auto stateObject(const Make& make, ui::StateSite site = ui::StateSite::here()) const {
        using Object = typename decltype(make())::element_type;
        std::shared_ptr<void>& storage = ui::stateStorage(site, ui::typeTag<Object>);
        if (!storage)
            storage = make();
        return std::static_pointer_cast<Object>(storage);
    }

    // True under `View::hidden`: the view is only there to be measured, so it must load and start nothing.
    bool isMeasuring() const;

    // The size classes, idiom and colour scheme of the window. `.environment<ScreenTraitsKey>` overrides them.
    ScreenTraits traits() const;

    // Pops the navigation page that the view is on, else closes its sheet.
    Callback dismiss() const;

    Environment with(ui::TypeTag key, std::shared_ptr<void> value) const;

    // Identity, not content: true when both are the very same environment.
    bool operator==(const Environment&) const = default;

private:
    struct Entry;

    const std::shared_ptr<void>* find(ui::TypeTag key) const;

    std::shared_ptr<const Entry> innermost_;
};

// `natural` puts each paragraph at the leading edge of its own writing direction, which its first strong letter
// decides; `leading` and `trailing` are those of the layout, whatever the text.
enum class TextAlignment { leading, center, trailing, natural };

// The keys behind the inherited modifiers of `View`, for elements that draw text or take input themselves.

struct FontKey {
    using Value = QFont;
    static Value defaultValue();
};

struct ForegroundColorKey {
    using Value = QColor;
    static Value defaultValue() { return Qt::black; }
};

struct TintKey {
    using Value = QColor;
    static Value defaultValue() { return {0, 122, 255}; }
};

struct TextAlignmentKey {
    using Value = TextAlignment;
    static Value defaultValue() { return TextAlignment::natural; }
};

// Which edge is leading. The hosting view takes it from its widget, which follows its window unless the host set
// another; stacks, frames, paddings, alignments and text follow it.
struct LayoutDirectionKey {
    using Value = Qt::LayoutDirection;
    static Value defaultValue() { return Qt::LeftToRight; }
};

inline bool isRightToLeft(const Environment& env) {
    return env.get<LayoutDirectionKey>() == Qt::RightToLeft;
}

struct LineLimitKey {
    using Value = std::optional<int>;
    static Value defaultValue() { return {}; }
};

// Moves the keyboard focus, once the pending changes are applied, to the control after (or before) the one with this
// accessibility identifier. With `onlyFromKeyboard` only if a painted control of the view has the focus now.
struct FocusContinuationKey {
    using Value = std::function<void(const QString& identifier, bool isForward, bool onlyFromKeyboard)>;
    static Value defaultValue() {
        return [](const QString&, bool, bool) {};
    }
};

struct LineSpacingKey {
    using Value = double;
    static Value defaultValue() { return 0; }
};

struct IsEnabledKey {
    using Value = bool;
    static Value defaultValue() { return true; }
};

struct IsMeasuringKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

struct ScreenTraitsKey {
    using Value = ScreenTraits;
    static Value defaultValue() { return {}; }
};

struct DismissKey {
    using Value = Callback;
    static Value defaultValue() {
        return [] {};
    }
};

} // namespace kestrelon

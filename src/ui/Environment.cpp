/*
 * Keeps inherited values in a linked list whose entries each point to the next one outwards.
 * `with` puts an entry in front and leaves the old environment unchanged, so environments derived
 * from the same one share its entries.
 */
#include "ui/Environment.h"

#include "ui/Fonts.h"

namespace kestrelon {

struct Environment::Entry {
    ui::TypeTag key;
    std::shared_ptr<void> value;
    std::shared_ptr<const Entry> outer;
};

bool Environment::isMeasuring() const {
    return get<IsMeasuringKey>();
}

ScreenTraits Environment::traits() const {
    return get<ScreenTraitsKey>();
}

Callback Environment::dismiss() const {
    return get<DismissKey>();
}

Environment Environment::with(ui::TypeTag key, std::shared_ptr<void> value) const {
    Environment result;
    result.innermost_ = std::make_shared<const Entry>(Entry{key, std::move(value), innermost_});
    return result;
}

const std::shared_ptr<void>* Environment::find(ui::TypeTag key) const {
    // Goes from the inside out, so the nearest value hides outer ones with the same key.
    for (const Entry* entry = innermost_.get(); entry; entry = entry->outer.get()) {
        if (entry->key == key)
            return &entry->value;
    }
    return nullptr;
}

QFont FontKey::defaultValue() {
    return systemFont(TextStyle::body);
}

} // namespace kestrelon

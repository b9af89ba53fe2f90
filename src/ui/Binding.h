#pragma once

#include <functional>
#include <utility>

namespace kestrelon {

// Reads and writes a value that lives elsewhere. Copies share it, and stay safe to use after their view has gone.
template <class T>
class Binding {
public:
    Binding(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}

    // A binding that ignores writes.
    static Binding constant(T value) {
        return {[value = std::move(value)] { return value; }, [](const T&) {}};
    }

    T get() const { return get_(); }
    T operator*() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

} // namespace kestrelon

#pragma once

#include <functional>
#include <utility>

namespace kestrelon {

// Keeps an observation, a timer or a request alive; destroying or replacing the handle ends it.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    ~Subscription() { cancel(); }

    Subscription& operator=(Subscription&& other) noexcept {
        const Subscription replaced(std::exchange(cancel_, std::exchange(other.cancel_, nullptr)));
        return *this;
    }

    void cancel() {
        if (const auto end = std::exchange(cancel_, nullptr))
            end();
    }

    // Lets the work go on without this handle.
    void detach() { cancel_ = nullptr; }

    // True until cancelled or detached, also after a one-shot timer has fired.
    explicit operator bool() const { return cancel_ != nullptr; }

private:
    std::function<void()> cancel_;
};

} // namespace kestrelon

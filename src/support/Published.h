#pragma once

#include "platform/Signal.h"

#include <concepts>

namespace kestrelon {

// While one exists, it is told of each published value that is read; the innermost one wins. This is how a view's body
// comes to depend on just what it reads. Main thread only.
class ReadObserver {
public:
    using OnRead = std::function<void(const Signal<>& changed)>;

    // Without a function, reads inside the scope go unnoticed.
    explicit ReadObserver(OnRead onRead = {}) : onRead_(std::move(onRead)), outer_(std::exchange(innermost_, this)) {}
    ~ReadObserver() { innermost_ = outer_; }
    ReadObserver(const ReadObserver&) = delete;
    ReadObserver& operator=(const ReadObserver&) = delete;

    static void noteRead(const Signal<>& changed) {
        if (innermost_ && innermost_->onRead_)
            innermost_->onRead_(changed);
    }

private:
    static inline ReadObserver* innermost_ = nullptr;

    OnRead onRead_;
    ReadObserver* outer_;
};

// A value whose changes can be observed. Main thread only.
template <typename T>
class Published {
public:
    Published() = default;
    explicit Published(T value) : value_(std::move(value)) {}

    const T& get() const {
        ReadObserver::noteRead(changed_);
        return value_;
    }

    // Reads without making the running body depend on the value.
    const T& peek() const { return value_; }

    // Tells the observers afterwards, unless the value is equal to the one held.
    void set(T value) {
        if constexpr (std::equality_comparable<T>)
            if (value == value_)
                return;
        publish(std::move(value));
    }

    // Tells the observers even of an equal value.
    void publish(T value) {
        value_ = std::move(value);
        changed_.notify();
    }

    // Not called for the value held now.
    Subscription observe(std::function<void(const T&)> observer) const {
        return changed_.connect([this, observer = std::move(observer)] { observer(T(value_)); });
    }

private:
    T value_{};
    Signal<> changed_;
};

} // namespace kestrelon

#include "targeting/AnchorActionRegistry.h"

#include "platform/MainQueue.h"

namespace kestrelon {

AnchorActionRegistry& AnchorActionRegistry::shared() {
    static auto& registry = *new AnchorActionRegistry;
    return registry;
}

// The host's callbacks are run, and destroyed, outside the lock: either may call back in here.
void AnchorActionRegistry::register_(const QString& identifier, std::function<void()> action) {
    const std::lock_guard lock(mutex_);
    std::swap(actions_[identifier], action);
}

void AnchorActionRegistry::unregister(const QString& identifier) {
    std::function<void()> removed;
    const std::lock_guard lock(mutex_);
    removed = actions_.take(identifier);
}

bool AnchorActionRegistry::trigger(const QString& identifier) {
    std::unique_lock lock(mutex_);
    std::function<void()> action = actions_.value(identifier);
    lock.unlock();
    if (!action)
        return false;
    MainQueue::runOrPost(std::move(action));
    return true;
}

} // namespace kestrelon

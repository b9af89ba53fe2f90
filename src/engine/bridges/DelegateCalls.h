#pragma once

#include "engine/EngineDelegate.h"
#include "platform/MainQueue.h"

namespace kestrelon {

// Runs the work from the main queue, unless the delegate has gone by then.
inline void postToDelegate(std::weak_ptr<EngineDelegate> delegate, std::function<void(EngineDelegate&)> work) {
    MainQueue::post([delegate = std::move(delegate), work = std::move(work)] {
        if (const auto target = delegate.lock())
            work(*target);
    });
}

} // namespace kestrelon

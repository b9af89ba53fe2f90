#pragma once

#include "stress/Dice.h"

#include <kestrelon/KestrelonEngagement.h>

#include <mutex>

namespace kestrelon::test {

// Makes the public calls in any order, from any number of threads and from inside the SDK's own callbacks. Now and
// then it lets go of the SDK and makes another one.
class RestlessCaller {
public:
    // `onMainThread` is what the host does in its router and its callbacks.
    RestlessCaller(KestrelonInitOptions options, std::function<void()> onMainThread);

    // Any thread, with dice of its own.
    void act(Dice& dice);
    // Lets go of the SDK for good.
    void finish();
    // Whether any SDK that was made is still in memory.
    bool isAnySdkLeft() const;

private:
    using Sdk = std::shared_ptr<KestrelonEngagement>;

    Sdk current() const;
    void replace(Sdk sdk);
    void remake(Dice& dice);
    void boot(KestrelonEngagement& sdk, Dice& dice);
    void call(KestrelonEngagement& sdk, Dice& dice);

    const KestrelonInitOptions options_;
    const std::function<void()> onMainThread_;

    mutable std::mutex mutex_;
    Sdk sdk_;
    std::vector<std::weak_ptr<void>> facades_;
};

} // namespace kestrelon::test

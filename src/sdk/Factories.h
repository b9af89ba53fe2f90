#pragma once

#include "platform/Clock.h"

#include <kestrelon/KestrelonEngagementFactory.h>

namespace kestrelon::KestrelonEngagementFactory {

// Where every road in meets: asks the settings gate, then makes the facade or the stub. The context holds clients
// only when it comes from an analytics client.
std::shared_ptr<KestrelonEngagement> makeEngagement(const KestrelonContext& context,
                                                    const KestrelonInitOptions& options,
                                                    const DevelopmentPlatform& platform, Seconds settingsTimeout);

} // namespace kestrelon::KestrelonEngagementFactory

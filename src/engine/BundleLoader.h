#pragma once

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/KestrelonInitOptions.h>

namespace kestrelon {

class JSContext;

// Names the platform, evaluates the bundle as a module and calls its `init`. Every failure is logged, and leaves an
// engine in which later snippets merely fail. Engine thread only.
void loadBundle(JSContext& js, const KestrelonEngagementConfig& config, const DevelopmentPlatform& platform);

} // namespace kestrelon

#pragma once

#include "platform/Clock.h"

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/KestrelonInitOptions.h>

#include <QUrl>

// The gate before start-up: the settings service can switch off versions below a minimum. Any thread.
namespace kestrelon::SDKSettings {

enum class VersionOrder { lower, notLower, invalid };

// True only for a well-formed minimum above the current version; every failure lets the SDK run. Blocks for the
// timeout at the most.
bool shouldUseNoOpStub(const QString& apiKey, const KestrelonInitOptions& options, const QString& currentVersion,
                       const DevelopmentPlatform& platform, Seconds timeout);

std::optional<QUrl> settingsURL(const KestrelonInitOptions& options, const DevelopmentPlatform& platform);

// Versions are whole numbers between dots. Missing ones count as 0, so "3.13" equals "3.13.0".
VersionOrder compareVersions(const QString& current, const QString& minimum);

} // namespace kestrelon::SDKSettings

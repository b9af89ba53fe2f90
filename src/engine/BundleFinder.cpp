/*
 * Picks the script file for the engine, a replacement path if one is set and the built-in resource
 * otherwise, with a mutex guarding the replacement.
 */
#include "engine/BundleFinder.h"

#include "platform/Resources.h"

#include <mutex>

namespace kestrelon::BundleFinder {
namespace {

std::mutex mutex;
QString replacementPath;

} // namespace

QString engineBundlePath() {
    const std::lock_guard lock(mutex);
    return replacementPath.isEmpty() ? resourcePath("engagement.js") : replacementPath;
}

void setEngineBundlePath(const QString& path) {
    const std::lock_guard lock(mutex);
    replacementPath = path;
}

} // namespace kestrelon::BundleFinder

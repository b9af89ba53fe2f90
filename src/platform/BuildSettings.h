#pragma once

#include <QStringList>

#include <chrono>

namespace kestrelon {

// The values of cmake/Settings.cmake.
struct BuildSettings {
    QString settingsOriginUS;
    QString settingsOriginEU;
    QString storeHost;
    QStringList trustedOrigins;
    QString bugReportRecipient;
    QString docsUrl;
    // How long one evaluation, promise job or timer callback of the engine may run before it is ended.
    std::chrono::milliseconds engineTimeLimit;
    // How many bytes the heap of an engine that starts may take. A script that needs more is ended.
    std::size_t engineMemoryLimit;
};

// Only tests write to it, to point the SDK at their own server.
BuildSettings& buildSettings();

} // namespace kestrelon

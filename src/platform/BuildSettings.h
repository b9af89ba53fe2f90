#pragma once

#include <QStringList>

namespace kestrelon {

// The values of cmake/Settings.cmake.
struct BuildSettings {
    QString settingsOriginUS;
    QString settingsOriginEU;
    QString storeHost;
    QStringList trustedOrigins;
    QString bugReportRecipient;
    QString docsUrl;
};

// Only tests write to it, to point the SDK at their own server.
BuildSettings& buildSettings();

} // namespace kestrelon

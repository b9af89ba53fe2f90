#pragma once

#include <QMap>
#include <QString>

namespace kestrelon {

// What the menu knows of the preview, worded for a reader. It goes to the support page and on into a bug report.
struct DebugSupportContext {
    QString nudgeTitle;
    QString variantId;
    QString projectApiKey; // In full: mask it before it is shown or written anywhere.
    QString stepSummary;
    QString userId;
    QString screen;
    QMap<QString, QString> userDeviceProperties;
};

} // namespace kestrelon

#pragma once

#include <QString>

// Facts about the machine, the user's locale and the host app. Each is empty when it is not known. Any thread.
namespace kestrelon::Device {

QString systemVersion();
// The generic name of this kind of device.
QString model();
// The hardware, such as "x86_64".
QString machine();

// Such as "en" and "GB".
QString languageCode();
QString regionCode();

QString applicationVersion();

} // namespace kestrelon::Device

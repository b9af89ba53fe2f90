/*
 * Looks up each fact anew through Qt or uname(), apart from a fixed model name, and stores nothing
 * between calls.
 */
#include "platform/Device.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>

#include <sys/utsname.h>

namespace kestrelon::Device {

QString systemVersion() {
    // A rolling distribution has no version of its own.
    const QString version = QSysInfo::productVersion();
    return version == "unknown" ? QSysInfo::kernelVersion() : version;
}

QString model() {
    return "Desktop";
}

QString machine() {
    utsname system{};
    return uname(&system) == 0 ? QString::fromUtf8(system.machine) : QString();
}

QString languageCode() {
    // The default locale, which QLocale::setDefault() can make differ from the system's.
    const QLocale::Language language = QLocale().language();
    // Qt's code for the C locale would be "C", which names no language.
    return language == QLocale::C ? QString() : QLocale::languageToCode(language);
}

QString regionCode() {
    return QLocale::territoryToCode(QLocale().territory());
}

QString applicationVersion() {
    return QCoreApplication::applicationVersion();
}

} // namespace kestrelon::Device

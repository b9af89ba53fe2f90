/*
 * Checks the public option and platform records: defaults, text form, warnings and equality.
 * Option texts are compared as parsed JSON through json(), so key order and spacing play no part.
 * KestrelonInitOptions::fromString answers a faulty text with an empty result, whereas
 * KestrelonBootOptions accepts two absent ids and only logs a warning.
 */
#include "harness/Harness.h"

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/KestrelonBootOptions.h>
#include <kestrelon/KestrelonInitOptions.h>

#include <QScopeGuard>

namespace kestrelon::test {
namespace {

TEST(InitOptions, TheDefaultsCarryALocaleOnlyWhenTheDeviceHasALanguage) {
    // The default locale belongs to the whole process, so the guard puts the old one back however
    // the test ends.
    const auto restore = qScopeGuard([locale = QLocale()] { QLocale::setDefault(locale); });
    const QString always = R"("serverZone": "US", "ignoreAnalyticsAutomaticScreenTracking": true, "logLevel": 2)";
    QLocale::setDefault(QLocale("pt_BR"));
    EXPECT_EQ(json(KestrelonInitOptions().toString()), json('{' + always + R"(, "locale": "pt"})"));
    // Only the defaults ask the device: a text without a locale stays without one, although pt_BR
    // is set here.
    EXPECT_FALSE(KestrelonInitOptions::fromString('{' + always + '}')->locale);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(json(KestrelonInitOptions().toString()), json('{' + always + '}'));
}

TEST(InitOptions, DecodeStrictlyAndEncodeEveryField) {
    const QString text = R"({"serverZone": "EU", "serverUrl": "s", "cdnUrl": "c", "mediaUrl": "m", "locale": "fr",
        "ignoreAnalyticsAutomaticScreenTracking": false, "logLevel": 0, "autoRefreshInterval": 60})";
    // The braces take the locale last, after the refresh interval, while the text names it
    // earlier.
    const KestrelonInitOptions options{KestrelonServerZone::EU, "s", "c", "m", false,
                                       KestrelonLogLevel::none, 60,  "fr"};
    EXPECT_EQ(KestrelonInitOptions::fromString(text), options);
    EXPECT_EQ(json(options.toString()), json(text));

    // Each pair spoils one spot of the valid text. ": 0" occurs only at the log level, which takes
    // neither 5 nor -1. The zone is case-sensitive, 0 is no boolean, a quoted 60 is no number, and
    // serverZone may not be missing.
    const std::pair<QString, QString> faults[] = {{"EU", "eu"},   {": 0", ": 5"},   {": 0", ": -1"},
                                                  {"false", "0"}, {"60", "\"60\""}, {"serverZone", "zone"}};
    for (const auto& [good, bad] : faults)
        EXPECT_FALSE(KestrelonInitOptions::fromString(QString(text).replace(good, bad))) << bad.toStdString();
}

TEST(BootOptions, WarnOnlyWhenBothIdsAreAbsent) {
    const KestrelonBootOptions deviceOnly(std::nullopt, "device");
    const KestrelonEndUser blank("");
    // Neither a device id on its own nor an empty user id causes a warning.
    EXPECT_EQ(loggedMessages(), QStringList());
    const KestrelonBootOptions nobody(std::nullopt, std::nullopt);
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::warn),
              QStringList{"User ID or Device ID must be set for targeting to work"});
}

TEST(DevelopmentPlatform, IsKnownByItsKindAlone) {
    // The version takes no part in the comparison, so "1" and "2" are equal.
    EXPECT_EQ(DevelopmentPlatform::flutter("1"), DevelopmentPlatform::flutter("2"));
    EXPECT_NE(DevelopmentPlatform::flutter(sdkVersion), DevelopmentPlatform::ios());
    EXPECT_EQ(sdkTypeFromRawValue("react-native"), SDKType::reactNative);
    EXPECT_FALSE(sdkTypeFromRawValue("iOS"));
}

} // namespace
} // namespace kestrelon::test

#pragma once

#include "harness/HostApp.h"
#include "harness/NudgeFixtures.h"
#include "harness/SdkFixture.h"
#include "harness/ViewHarness.h"

namespace kestrelon::test {

// An ordinary app with the whole SDK and the shipped engine, and a user at its window.
class Journey : public testing::Test {
protected:
    // The name of a tooltip's marker and of a pin's beacon.
    static constexpr char marker[] = "More information";

    // A step that is known by its title.
    static QJsonObject step(const QString& title, const QJsonObject& formFactor, const QList<QJsonObject>& content);
    static QJsonObject button(const QString& label, const QString& actionJson);
    static QJsonObject openPin(const QString& anchor, const QJsonObject& extra = {});
    static QJsonObject markedTooltip(const QString& anchor);

    // Boots with one nudge, which is due at once unless `extra` gives it a trigger.
    void start(const QList<QJsonObject>& steps, const QJsonObject& extra = {});
    // Clicks, and lets the delays and animations that this starts come to their end.
    void tap(const QString& name) const;
    // What the integration has received, such as "Viewed 0", "Answered mood=4", "Completed 2" or "Link Clicked <url>".
    QStringList story() const;

    std::unique_ptr<HostApp> host = std::make_unique<HostApp>();
    ViewProbe screen{*host};
    SdkFixture sdk;
};

} // namespace kestrelon::test

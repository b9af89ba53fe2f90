#pragma once

#include "NudgeServer.h"
#include "sdk/KestrelonEngagementImpl.h"

#include <QWidget>

namespace kestrelon::bench {

std::shared_ptr<KestrelonEngagementImpl> makeSdk(const demo::NudgeServer& server);

// The demo's theme and nudges, with the survey of Survey.h.
QJsonObject demoProject();

// The SDK as a host has it: made by the public factory, booted, with its nudges loaded and its hooks in place. The
// nudges are the demo's and the survey of Survey.h, unless a project is given. It needs a window.
class BootedSdk {
public:
    BootedSdk();
    explicit BootedSdk(const QJsonObject& project);

    KestrelonEngagementImpl* operator->() const { return sdk_.get(); }

private:
    demo::NudgeServer server_;
    std::shared_ptr<KestrelonEngagementImpl> sdk_;
};

// An empty, active window of a phone's size.
class BlankWindow : public QWidget {
public:
    BlankWindow();
};

struct BootedHost {
    BootedHost() = default;
    explicit BootedHost(const QJsonObject& project) : sdk(project) {}

    bool showsNudge() const;

    BlankWindow window;
    BootedSdk sdk;
};

} // namespace kestrelon::bench

/*
 * Gives the benchmarks an SDK that is ready for use, talking to a NudgeServer of its own.
 * BootedSdk starts the server before it makes the SDK, whose options need the server's origin, and
 * its constructor returns only after the boot has finished.
 */
#include "BootedSdk.h"

#include "Measuring.h"
#include "NudgeFile.h"
#include "Screenshots.h"
#include "Survey.h"
#include "ui/HostingView.h"

#include <kestrelon/KestrelonEngagementFactory.h>

#include <QJsonArray>

namespace kestrelon::bench {
QJsonObject demoProject() {
    QJsonObject project = demo::NudgeFile::read(":/demo/nudges.json").json;
    project["nudges"] = project["nudges"].toArray() + surveyNudge();
    return project;
}

std::shared_ptr<KestrelonEngagementImpl> makeSdk(const demo::NudgeServer& server) {
    auto sdk = std::dynamic_pointer_cast<KestrelonEngagementImpl>(
        KestrelonEngagementFactory::make("key", KestrelonInitOptions{.serverUrl = server.origin()}));
    require(sdk != nullptr, "the SDK and not its stub");
    return sdk;
}

BootedSdk::BootedSdk() : BootedSdk(demoProject()) {}

BootedSdk::BootedSdk(const QJsonObject& project) : server_(project), sdk_(makeSdk(server_)) {
    sdk_->boot("robin");
    // Boot goes on after the call returns, so this waits for both results: loaded nudges and the
    // tap hook.
    require(demo::waitFor([this] { return !sdk_->getAllLumivo().isEmpty() && sdk_->didInjectGlobalTapGesture(); }),
            "a finished boot");
}

BlankWindow::BlankWindow() {
    resize(phoneSize);
    showAndActivate(*this);
}

bool BootedHost::showsNudge() const {
    // A hidden HostingView does not count.
    return std::ranges::any_of(window.findChildren<HostingView*>(), &QWidget::isVisible);
}

} // namespace kestrelon::bench

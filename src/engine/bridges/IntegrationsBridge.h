#pragma once

#include "engine/bridges/NativeBridge.h"

#include <kestrelon/DevelopmentPlatform.h>
#include <kestrelon/KestrelonBootOptions.h>

namespace kestrelon {

// `IntegrationsBridge.track(eventJSON)`: tags the engine's analytics events and hands them to the host's integrations,
// in order and on the engine thread.
class IntegrationsBridge final : public NativeBridge {
public:
    IntegrationsBridge(JSContext& context, DevelopmentPlatform platform, InstallationType installationType);

    void setIntegrations(std::vector<KestrelonIntegration> integrations) { integrations_.swap(integrations); }

private:
    ConvertibleWithJavascript track(const JSArguments& arguments);
    void deliver(const QString& eventType, QVariantMap properties);
    QString libraryTag() const;

    const DevelopmentPlatform platform_;
    const InstallationType installationType_;
    std::vector<KestrelonIntegration> integrations_;
};

} // namespace kestrelon

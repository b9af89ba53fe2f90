#include "sdk/Factories.h"

#include "sdk/KestrelonEngagementImpl.h"
#include "sdk/KestrelonEngagementNoOpStub.h"
#include "sdk/SDKSettings.h"

namespace kestrelon {

using KestrelonEngagementFactory::makeEngagement;

std::shared_ptr<KestrelonEngagement> KestrelonEngagementFactory::makeEngagement(const KestrelonContext& context,
                                                                                const KestrelonInitOptions& options,
                                                                                const DevelopmentPlatform& platform,
                                                                                Seconds settingsTimeout) {
    logger()->enable(options.logLevel);
    if (SDKSettings::shouldUseNoOpStub(context.apiKey, options, sdkVersion, platform, settingsTimeout))
        return std::make_shared<KestrelonEngagementNoOpStub>(context.apiKey, options, platform);
    return KestrelonEngagementImpl::make(context, options, platform);
}

std::shared_ptr<KestrelonEngagement>
KestrelonEngagementFactory::make(const QString& apiKey, const std::optional<KestrelonInitOptions>& options,
                                 Seconds settingsTimeout) {
    return makeEngagement({apiKey}, options.value_or(KestrelonInitOptions()), DevelopmentPlatform::ios(),
                          settingsTimeout);
}

std::shared_ptr<KestrelonEngagement> __Flutter__KESDK_Factory::make(const QString& apiKey,
                                                                    const KestrelonInitOptions& options,
                                                                    Seconds settingsTimeout,
                                                                    const QString& platformVersion) {
    return makeEngagement({apiKey}, options, DevelopmentPlatform::flutter(platformVersion), settingsTimeout);
}

std::shared_ptr<KestrelonEngagement> __ReactNative__KESDK_Factory::make(const QString& apiKey,
                                                                        const KestrelonInitOptions& options,
                                                                        Seconds settingsTimeout,
                                                                        const QString& platformVersion) {
    return makeEngagement({apiKey}, options, DevelopmentPlatform::reactNative(platformVersion), settingsTimeout);
}

std::shared_ptr<UniversalPlugin> KestrelonEngagementPluginFactory::make(const KestrelonInitOptions& options) {
    return std::make_shared<KestrelonEngagementPluginImpl>(options, DevelopmentPlatform::ios());
}

std::shared_ptr<UniversalPlugin> __Flutter__KESDK_PluginFactory::make(const KestrelonInitOptions& options,
                                                                      const QString& platformVersion) {
    return std::make_shared<KestrelonEngagementPluginImpl>(options, DevelopmentPlatform::flutter(platformVersion));
}

} // namespace kestrelon

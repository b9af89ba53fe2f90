#include "sdk/KestrelonEngagementImpl.h"

#include "core/Clients.h"
#include "debug/overlay/DebugOverlayViewController.h"
#include "platform/BuildSettings.h"
#include "platform/MainQueue.h"
#include "platform/Quitting.h"
#include "presentation/EngagementWindowManager.h"
#include "sdk/KestrelonEngagementPluginImpl.h"
#include "selector/ElementSelectorViewController.h"
#include "theme/ThemeFonts.h"

namespace kestrelon {
namespace {

ServerZone coreZone(KestrelonServerZone zone) {
    return zone == KestrelonServerZone::EU ? ServerZone::EU : ServerZone::US;
}

std::shared_ptr<RemoteConfigClient> makeRemoteConfigClient(const KestrelonEngagementConfig& config) {
    return std::make_shared<RemoteConfigClient>(RemoteConfigClient{
        .apiKey = config.apiKey, .serverZone = coreZone(config.options.serverZone), .logger = logger()});
}

std::shared_ptr<CoreDiagnostics> makeDiagnosticsClient(const KestrelonEngagementConfig& config,
                                                       std::shared_ptr<RemoteConfigClient> remoteConfigClient) {
    return std::make_shared<DiagnosticsClient>(
        DiagnosticsClient::Configuration{.apiKey = config.apiKey,
                                         .serverZone = coreZone(config.options.serverZone),
                                         .instanceName = "$standalone_engagement_instance",
                                         .logger = logger(),
                                         .remoteConfigClient = std::move(remoteConfigClient)});
}

// The answer may be slow, and on the background queue it would hold up the engine's requests. The task owns its thread.
void warnOfPreviousCrash(std::shared_ptr<CoreDiagnostics> diagnostics) {
    const auto thread = std::make_shared<RunLoop>("Kestrelon.Crash");
    thread->post([thread, diagnostics = std::move(diagnostics)] {
        if (diagnostics->didLastRunCrash())
            logger()->warn("Detected a previous crash.");
    });
}

// Facades that the host has let go of, and whose threads are still finishing what was asked of them.
struct Releasing {
    std::mutex mutex;
    std::vector<KestrelonEngagementImpl*> facades;
};

Releasing& releasing() {
    static auto& instance = *new Releasing;
    return instance;
}

} // namespace

std::shared_ptr<KestrelonEngagementImpl> KestrelonEngagementImpl::make(const KestrelonContext& context,
                                                                       const KestrelonInitOptions& options,
                                                                       const DevelopmentPlatform& platform) {
    std::shared_ptr<KestrelonEngagementImpl> owner(new KestrelonEngagementImpl(context, options, platform));
    KestrelonEngagementImpl* facade = owner.get();
    // The deleter lives as long as any weak handle, so it has to let go by itself.
    std::shared_ptr<KestrelonEngagementImpl> handle(
        facade, [owner = std::move(owner)](auto*) mutable { release(std::move(owner)); });
    facade->handle_ = handle;
    facade->start();
    return handle;
}

KestrelonEngagementImpl::KestrelonEngagementImpl(const KestrelonContext& context, const KestrelonInitOptions& options,
                                                 const DevelopmentPlatform& platform)
    : setup_{.config = {context.apiKey, options},
             .platform = platform,
             .installationType = context.remoteConfigClient ? InstallationType::plugin : InstallationType::standalone},
      remoteConfigClient_(context.remoteConfigClient), diagnosticsClient_(context.diagnosticsClient) {
    registerCustomFonts();
    logger()->enable(options.logLevel);
    if (!remoteConfigClient_)
        remoteConfigClient_ = makeRemoteConfigClient(setup_.config);
    if (diagnosticsClient_)
        warnOfPreviousCrash(diagnosticsClient_);
    else
        diagnosticsClient_ = makeDiagnosticsClient(setup_.config, remoteConfigClient_);
}

KestrelonEngagementImpl::~KestrelonEngagementImpl() = default;

// Not part of the constructor, because the bundle may call back while it is being initialised.
void KestrelonEngagementImpl::start() {
    contextManager_.start(setup_, weak_from_this());
    MainQueue::runOrPost(whileHeld([this] {
        setupSmartInteractions();
        startApplicationMonitor();
    }));
}

// Nothing here waits, whichever thread lets go. What the host asked for before still reaches the engine in order: first
// the queue's backlog, then whatever the views send as they go, such as an answer still being typed, and the engine
// stops last, on the queue's thread. The engine has its time limit for all of that: a busy engine is then stopped, and
// what it has not taken by then is dropped. The views go in a task of their own, as the host may have let go from
// inside one of their callbacks, and the facade is destroyed on the main thread, since it holds widgets.
void KestrelonEngagementImpl::release(std::shared_ptr<KestrelonEngagementImpl> self) {
    self->isReleased_ = true;
    self->contextManager_.stopBy(std::chrono::steady_clock::now() + buildSettings().engineTimeLimit);
    if (isQuitting()) {
        // Nothing runs on the main thread any more, and our threads use Qt: they have to end now.
        if (!self->isOnOwnThread())
            self->stopThreads();
        return MainQueue::post([self = std::move(self)] { self->tearDownViews(); });
    }
    static std::once_flag watchingForQuit;
    std::call_once(watchingForQuit, onQuit, stopReleasedThreads);
    {
        const std::lock_guard lock(releasing().mutex);
        releasing().facades.push_back(self.get());
    }
    KestrelonEngagementImpl& facade = *self;
    facade.queue_.post([self = std::move(self)]() mutable {
        MainQueue::post([self = std::move(self)]() mutable {
            self->tearDownViews();
            KestrelonEngagementImpl& facade = *self;
            facade.queue_.post([self = std::move(self)]() mutable {
                self->contextManager_.stopRunLoop();
                self->queue_.stop();
                self->warnOfUndeliveredCalls();
                MainQueue::post([self = std::move(self)] {
                    const std::lock_guard lock(releasing().mutex);
                    std::erase(releasing().facades, self.get());
                });
            });
        });
    });
}

// The queue goes first, so that a shutdown on it still reaches the engine, if the engine takes it within its time
// limit.
void KestrelonEngagementImpl::stopThreads() {
    contextManager_.stopBy(std::chrono::steady_clock::now() + buildSettings().engineTimeLimit);
    queue_.stop();
    contextManager_.stopRunLoop();
    warnOfUndeliveredCalls();
}

// When the application goes first. The facades stay in memory, as the main thread runs none of their tasks any more.
// All of them have the same time to finish, not one after another.
void KestrelonEngagementImpl::stopReleasedThreads() {
    std::unique_lock lock(releasing().mutex);
    const auto facades = std::exchange(releasing().facades, {});
    lock.unlock();
    const auto deadline = std::chrono::steady_clock::now() + buildSettings().engineTimeLimit;
    for (KestrelonEngagementImpl* facade : facades)
        facade->contextManager_.stopBy(deadline);
    for (KestrelonEngagementImpl* facade : facades)
        facade->stopThreads();
}

void KestrelonEngagementImpl::tearDownViews() {
    globalTapGesture_.cancel();
    autoAdvances_.clear();
    inAppBrowser_.cancel();
    windowManager_.reset();

    // Views are deleted later, in order, so one more object at the end of that line keeps the facade until then.
    auto* lastInLine = new QObject;
    QObject::connect(lastInLine, &QObject::destroyed, [self = shared_from_this()] {});
    lastInLine->deleteLater();
}

bool KestrelonEngagementImpl::isOnOwnThread() const {
    return queue_.isCurrent() || contextManager_.isEngineThread();
}

// Made on first use, since the facade may be made on another thread than the main one.
EngagementWindowManager& KestrelonEngagementImpl::windowManager() {
    if (windowManager_)
        return *windowManager_;
    OverlayToolFactories tools;
    tools.makeDebugOverlay = [this] { return std::make_unique<DebugOverlayViewController>(*this); };
    tools.makeElementSelector = [](const QString& mobileScreenshotUUID, const QUrl& origin) {
        return std::make_unique<ElementSelectorViewController>(mobileScreenshotUUID, origin);
    };
    windowManager_ = std::make_unique<EngagementWindowManager>(*this, std::move(tools));
    return *windowManager_;
}

std::shared_ptr<UniversalPlugin> KestrelonEngagementImpl::getPlugin() {
    return std::make_shared<KestrelonEngagementPluginImpl>(handle_.lock());
}

Task KestrelonEngagementImpl::whileHeld(Task task) {
    return [weakSelf = weak_from_this(), task = std::move(task)] {
        if (const auto self = weakSelf.lock(); self && !self->isReleased_)
            task();
    };
}

} // namespace kestrelon

#pragma once

#include "debug/DebugEngagement.h"
#include "engine/ContextManager.h"
#include "engine/EngineDelegate.h"
#include "observation/ApplicationMonitor.h"
#include "observation/ElementTapDetector.h"
#include "observation/InactiveUserDetector.h"
#include "observation/RageTapDetector.h"
#include "platform/RunLoop.h"

#include <kestrelon/KestrelonEngagementInterface.h>

#include <atomic>
#include <condition_variable>

namespace kestrelon {

// The facade: turns the host's calls, the user's taps and the host's events into calls of the engine, and the
// engine's requests into views. Each group of operations below names the file that holds it.
//
// The host's pointer is a handle. Dropping its last copy, on any thread, waits for nothing: the facade's threads finish
// what was asked before and end, and the object itself lives on until the main thread has taken the views down and
// the threads have ended, so that views can hold it by plain reference.
class KestrelonEngagementImpl final : public KestrelonEngagement,
                                      public DebugEngagement,
                                      public EngineDelegate,
                                      public ApplicationMonitorDelegate,
                                      public std::enable_shared_from_this<KestrelonEngagementImpl> {
public:
    using Router = KestrelonEngagement::Router;
    // How many calls that need not wait may be on their way to the engine. Beyond that, a caller waits for room.
    static constexpr int backlogLimit = 1000;
    using KestrelonEngagement::boot;
    using KestrelonEngagement::reset;
    using KestrelonEngagement::show;

    // Returns when the engine is initialised. The context holds clients only on the analytics plug-in's road.
    static std::shared_ptr<KestrelonEngagementImpl>
    make(const KestrelonContext& context, const KestrelonInitOptions& options, const DevelopmentPlatform& platform);
    ~KestrelonEngagementImpl() override;

    KestrelonEngagementConfig config() const override { return setup_.config; }
    DevelopmentPlatform platform() const override { return setup_.platform; }
    InstallationType installationType() const override { return setup_.installationType; }
    bool isTestUser() const override { return isTestUser_; }
    bool hasForwardedEvent() const override { return hasForwardedEvent_; }
    bool hasTrackedLumivoEvent() const override { return hasTrackedLumivoEvent_; }
    void noteTrackedLumivoEvent() { hasTrackedLumivoEvent_ = true; }
    ContextManager& contextManager() override { return contextManager_; }
    EngagementWindowManager& windowManager() override;
    std::shared_ptr<UniversalPlugin> getPlugin() override;

    // Boot.cpp
    void boot(const QString& user_id, const std::optional<QString>& device_id,
              qint64 autoRefreshIntervalSeconds) override;
    void boot(const KestrelonBootOptions& options) override;
    void shutdown() override;
    void enable() override;
    void disable() override;
    // Waits for the boots and shutdowns that were asked for before.
    std::optional<KestrelonBootOptions> lastBootOptions();

    // PublicCalls.cpp
    void setThemeMode(ThemeMode themeMode) override;
    void reset(const QString& key, qint64 stepIndex) override;
    void show(const QString& key, qint64 stepIndex) override;
    void screen(const QString& screenName) override;
    void closeAll() override;
    void forwardEvent(const QVariantMap& event) override;
    void addCallback(const QString& key, std::function<void()> function) override;
    void refresh() override;
    void setAutoRefreshInterval(qint64 seconds) override;
    void updateLanguage(const QString& locale) override;
    void setRouter(Router router) override;
    void unsetRouter() override;
    void _setUserProperties(const QVariantMap& userProperties) override;
    Router router() const override;
    QMap<QString, QString> userDeviceProperties() const override;

    // Lists.cpp
    QList<GuideOrSurvey> list() override;
    QList<GuideOrSurvey> getAllLumivo() override;

    // DeepLinks.cpp
    bool handleUrl(const QUrl& url) override;

    // NudgeRelay.cpp
    void renderNudge(const Nudge& nudge, int stepIndex, const NudgeTheme& theme,
                     const QMap<QString, SurveyResponse>& surveyResponses) override;
    void closeStep(const Nudge& nudge) override;
    void closeStepOfDroppedRender(const Nudge& nudge) override;
    bool presentInAppBrowser(const QUrl& url) override;
    void dismissNudge(const Nudge& nudge) override;
    void closeNudge(const Nudge& nudge) override;
    void stepViewed(const Nudge& nudge, int stepIndex) override;
    void closeTooltipNudge(const Nudge& nudge) override;
    void execNudgeAction(qint64 variantId, const std::optional<Action>& action, const ButtonMeta& meta) override;
    std::optional<Action> determineAction(const NudgeStep& step, const ButtonMeta& buttonMeta,
                                          const QMap<QString, SurveyResponse>& surveyResponses,
                                          std::optional<qint64> variantId) override;
    void updateSurveyResponse(qint64 variantId, const std::optional<SurveyResponse>& surveyResponse,
                              bool shouldAutoAdvance) override;
    void handleLinkTap(qint64 variantId, qint64 stepIndex, const QString& url) override;
    void executeLinkAction(const LinkAction& action, bool forceNewTab) override;
    void dismissKeyboardIfNeeded(QPointF location, QWidget* containerView) override;

    // SmartInteractions.cpp
    void resetSmartInteractions() override;
    bool didInjectGlobalTapGesture() const override { return didInjectGlobalTapGesture_; }
    void updateAllNudgePositions() override;
    void applicationEnteredForeground() override;
    void navigationChanged() override;
    void viewHierarchyChanged() override;

    // DebugSession.cpp
    void testUserStateLoaded(bool isTestUser) override;
    void showDebugBrowseOverlayForTestUser();
    void hideDebugBrowseOverlayForTestUser();
    void showDebugToolbar() override;
    void hideDebugToolbar() override;
    void _startNudgeDebug(qint64 variantId) override;
    void stopDebugSession() override;
    void restartDebugSession() override;
    void forceTriggerSingleNudge(const Nudge& nudge, const TriggerEventPayload& triggerEventPayload) override;
    void sendDirectedTrigger(const Nudge& nudge, const TriggerEventPayload& triggerEventPayload) override;
    void toggleBypassCustomThrottles() override;
    void updateSimulationContext(const std::optional<SimulationContext>& context,
                                 const std::optional<QString>& errorMessage) override;
    const Published<SimulationState>& simulation() const override { return simulation_; }

private:
    // Runs on the engine thread, with the text of the exception if the snippet threw one.
    using PostCompletion = std::function<void(const std::optional<QString>& error)>;

    KestrelonEngagementImpl(const KestrelonContext& context, const KestrelonInitOptions& options,
                            const DevelopmentPlatform& platform);

    void start();
    static void release(std::shared_ptr<KestrelonEngagementImpl> self);
    void stopThreads();
    static void stopReleasedThreads();
    void tearDownViews();
    bool isOnOwnThread() const;

    // For the main queue: the task may use `this`, and is skipped once the host has released the facade.
    Task whileHeld(Task task);

    // EngineCalls.cpp. None of these overtakes an earlier call that is still on the queue.
    class BacklogSlot;
    void enqueue(Task task, std::shared_ptr<BacklogSlot> slot = nullptr);
    // When a host's call that begins now has to come back at the latest.
    using CallDeadline = std::chrono::steady_clock::time_point;
    static CallDeadline callDeadline();
    // What a call did that came back at its deadline.
    enum class LateCall { unanswered, carriedOutLater, bootGoesOn };
    static void warnOfLateEngine(LateCall call);
    // The one warning for the calls that were dropped as the engine stopped, if any were.
    void warnOfUndeliveredCalls();
    // False when the queue has not caught up by the deadline.
    bool awaitTurn(CallDeadline deadline);
    // Waits while the engine has too many posted calls before it, unless it may not, for as long as a call may wait.
    // Held by the call until it has run or is dropped.
    std::shared_ptr<BacklogSlot> takeBacklogSlot(bool mayWait = true);
    // Once the host has let go, the main thread waits for nothing: what still has to reach the engine is posted.
    bool isTearingDown() const;
    // Both skip a snippet whose arguments could not be encoded. Only the first waits for the engine.
    void evaluate(const std::optional<QString>& snippet);
    // Runs the block on the engine after the calls before it, waiting for it until the call's deadline at most.
    void perform(ContextManager::Block block);
    void post(const std::optional<QString>& snippet, PostCompletion completion = {});
    // Waits too. "undefined" for undefined, and nothing when the expression throws.
    std::optional<QString> evaluateToJson(const QString& expression);

    void performBoot(const KestrelonBootOptions& options);
    void watchTapsSoon();
    void resetState();

    void copyDeviceProperties(const QVariantMap& event);

    bool openPreviewLink(const QUrl& url);
    bool openElementSelectorLink(const QUrl& url);
    bool openShareLink(const QUrl& url);

    void setupSmartInteractions();
    void startApplicationMonitor();
    void injectGlobalTapGesture(bool isRetry);
    void handleGlobalTap(const Tap& tap);
    void publishElementClick(const QString& identifier);
    void publishViewHierarchyMutation();

    // Fixed once make() has returned.
    const ContextManager::Setup setup_;
    std::shared_ptr<RemoteConfigClient> remoteConfigClient_;
    std::shared_ptr<CoreDiagnostics> diagnosticsClient_;
    std::weak_ptr<KestrelonEngagementImpl> handle_;

    // Any thread.
    std::atomic<bool> isReleased_ = false;
    std::atomic<bool> isTestUser_ = false;
    std::atomic<bool> isShowingDebugOverlayForTestUser_ = false;
    std::atomic<bool> hasForwardedEvent_ = false;
    std::atomic<bool> hasTrackedLumivoEvent_ = false;
    std::atomic<int> enqueuedCount_ = 0;
    // Calls that the engine stopped before it could take them.
    std::atomic<int> undeliveredCount_ = 0;
    std::atomic<bool> isRepositionPosted_ = false;
    ContextManager contextManager_;
    // Orders boot, shutdown, enable and disable.
    RunLoop queue_{"KestrelonEngagement"};

    // Under their own mutex: the number of posted calls that have not yet run on the engine.
    std::mutex backlogMutex_;
    std::condition_variable hasBacklogRoom_;
    int backlog_ = 0;

    // Under the mutex.
    mutable std::mutex mutex_;
    Router router_;
    QMap<QString, QString> userDeviceProperties_;
    Subscription restingReposition_;
    Subscription bootTapWatch_;

    // On the queue.
    std::optional<KestrelonBootOptions> lastBootOptions_;

    // Main thread.
    Published<SimulationState> simulation_;
    RageTapDetector rageTapDetector_;
    InactiveUserDetector inactiveUserDetector_{60s};
    ElementTapDetector elementTapDetector_;
    Subscription globalTapGesture_;
    bool didInjectGlobalTapGesture_ = false;
    struct AutoAdvance {
        QString answeredBlockId;
        Subscription timer;
    };
    std::map<qint64, AutoAdvance> autoAdvances_;
    // NudgeRelay.cpp. The latest answer that has not yet reached the engine and may still take a newer value of its
    // question; none once something else has been sent after it.
    struct PendingAnswer;
    std::shared_ptr<PendingAnswer> pendingAnswer_;
    void sendAnswer(qint64 variantId, const SurveyResponse& answer);
    Subscription inAppBrowser_;
    std::unique_ptr<EngagementWindowManager> windowManager_;
};

} // namespace kestrelon

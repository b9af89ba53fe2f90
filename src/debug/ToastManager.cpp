/*
 * Shows toasts in the host's front window, stacked from the top, and animates them. show() posts
 * to the main queue; there presentToast() builds a toast, starts its timer and sends it in.
 * restackToasts() sets where each toast should be and starts the shared frame timer, whose
 * advanceToasts() moves the toasts, erases those that have left and stops the timer when all is
 * still. dismissToast() only starts the exit.
 */
#include "debug/ToastManager.h"

#include "debug/ToastView.h"
#include "platform/MainQueue.h"
#include "platform/host/HostEvents.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Scenes.h"
#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "ui/Animated.h"
#include "ui/HostingView.h"

namespace kestrelon {

namespace {

constexpr int padding = 16;
constexpr int gap = padding / 2;
// Lifts are subtracted from the resting position. With no inset, the first toast enters from 16 -
// 20 = -4, rests at 16 and leaves towards 16 - 50 = -34.
constexpr double entryLift = 20;
constexpr double exitLift = 50;
constexpr Animation spring{Animation::Curve::spring, 0.3};
constexpr Animation fadeOut{Animation::Curve::easeInOut, 0.3};

} // namespace

struct ToastManager::Toast {
    // The layer owns both views. It outlives the host's window, from which it then detaches.
    std::unique_ptr<PassThroughView> layer = std::make_unique<PassThroughView>();
    HostingView* shadow = new HostingView(ToastShadow());
    HostingView* card = new HostingView;
    Animated<double> top{padding};
    Animated<double> lift{entryLift};
    Animated<double> alpha{0};
    Subscription dismissTimer;
    Subscription resizing;
    // Goes before the layer, so that it hears only of a deletion by the host.
    QObject layerWatcher;

    ToastView content;

    QWidget* window() const { return windowOf(card); }
    int width() const { return std::max(0, layer->width() - 2 * padding); }
    int height() const { return card->heightForWidth(width()); }
    bool isLeaving() const { return alpha.target() == 0; }

    // A small dialog of the host's holds only a line or two of the message, but all of its card.
    void fitMessage() {
        const QMargins insets = safeAreaInsets(layer.get());
        const int room = layer->height() - insets.top() - insets.bottom() - padding;
        // Only the copy is limited, so the whole message returns when the layer grows. With room
        // for 84, a card of 120 gets two lines; if that makes it 80, the loop ends.
        ToastView fitted = content;
        card->setRootView(fitted);
        for (int lines = 2; lines > 0 && height() > room; --lines) {
            fitted.lineLimit = lines;
            card->setRootView(fitted);
        }
    }

    // Returns whether the toast is still moving.
    bool advance() {
        for (Animated<double>* value : {&top, &lift, &alpha})
            value->advance();
        const int y = safeAreaInsets(card).top() + qRound(top.value() - lift.value());
        card->setGeometry(padding, y, width(), height());
        shadow->setGeometry(card->geometry() + (QMargins() + ToastShadow::reach));
        for (QWidget* view : {shadow, card})
            setAlpha(view, alpha.value());
        return top.isRunning() || lift.isRunning() || alpha.isRunning();
    }
};

// Never destroyed: a toast's widgets must not be deleted after the application.
ToastManager& ToastManager::shared() {
    static auto* const manager = new ToastManager;
    return *manager;
}

void ToastManager::show(const QString& message, DebugStatus status, double duration) {
    MainQueue::post([=, this] { presentToast(message, status, duration); });
}

void ToastManager::presentToast(const QString& message, DebugStatus status, double duration) {
    QWidget* window = frontWindow();
    if (!window)
        return;
    if (!windowChanges_)
        windowChanges_ = hostEvents().windowChanged.connect([this](WindowEvent, QWidget*) { followFrontWindow(); });
    // The vector holds pointers, so the reference that the callbacks capture stays valid as more
    // toasts are added.
    Toast& toast = *activeToasts_.emplace_back(std::make_shared<Toast>());
    const auto dismiss = [this, &toast] { dismissToast(toast); };
    toast.content = ToastView{message, status, dismiss};
    setUserInteractionEnabled(toast.shadow, false);
    toast.layer->addSubview(toast.shadow);
    toast.layer->addSubview(toast.card);
    toast.layer->attachTo(window, OverlayLevel::toast);
    toast.fitMessage();
    toast.resizing = toast.layer->resized.connect([this, &toast] {
        toast.fitMessage();
        restackToasts();
    });
    QObject::connect(toast.layer.get(), &QObject::destroyed, &toast.layerWatcher, [this, &toast] {
        // The layer's deletion is already under way, so it is released, not deleted again. The
        // card is emptied because its dismiss action refers to the toast, which the last line
        // erases.
        std::ignore = toast.layer.release();
        toast.card->setRootView({});
        std::erase_if(activeToasts_, [&](const auto& active) { return active.get() == &toast; });
    });
    toast.dismissTimer = MainQueue::after(Seconds(duration), dismiss);
    toast.lift.moveTo(0, spring);
    toast.alpha.moveTo(1, spring);
    toast.advance();
    restackToasts();
    postScreenChanged(toast.card);
}

void ToastManager::dismissToast(Toast& toast) {
    // The timer and the card can both ask for this; the second time changes nothing.
    if (toast.isLeaving())
        return;
    toast.dismissTimer.cancel();
    toast.lift.moveTo(exitLift, fadeOut);
    toast.alpha.moveTo(0, fadeOut);
    restackToasts();
}

void ToastManager::restackToasts() {
    QHash<const QWidget*, int> stackHeights;
    // Leaving toasts still count, so those below rise only once advanceToasts() has erased them.
    // With heights of 40 and 60, the tops are 16 and 64, and a third toast goes to 132.
    for (const auto& toast : activeToasts_) {
        int& stackHeight = stackHeights[toast->window()];
        if (toast->top.target() != padding + stackHeight)
            toast->top.moveTo(padding + stackHeight, spring);
        stackHeight += toast->height() + gap;
    }
    if (!frames_)
        frames_ = MainQueue::every(animationFrameInterval, [this] { advanceToasts(); });
}

void ToastManager::followFrontWindow() {
    for (const auto& toast : activeToasts_) {
        QWidget* window = toast->window();
        QWidget* front = window ? frontWindowFor(window, sceneOf(window)) : nullptr;
        if (front && front != window)
            toast->layer->attachTo(front, OverlayLevel::toast);
    }
}

void ToastManager::advanceToasts() {
    // advance() stands first in the || below, or the toasts after a moving one would not be moved.
    bool isMoving = false;
    for (const auto& toast : activeToasts_)
        isMoving = toast->advance() || isMoving;
    const auto hasLeft = [](const auto& toast) {
        return !toast->window() || (toast->isLeaving() && !toast->alpha.isRunning());
    };
    // After an erasure the timer runs on, as the rest may now have to rise; the next frame without
    // movement or erasure stops it.
    if (std::erase_if(activeToasts_, hasLeft) > 0)
        restackToasts();
    else if (!isMoving)
        frames_.cancel();
}

} // namespace kestrelon

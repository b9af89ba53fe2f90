#pragma once

#include "engine/bridges/AsyncNativeBridge.h"

// The asynchronous handlers that look at the host's screen or change it, and so answer from the main thread.
namespace kestrelon {

class EngineDelegate;

// "isElementVisible": `{selector}` in, "true" or "false" out.
class IsElementVisibleHandler final : public AsyncNativeBridge::Handler {
public:
    void handle(const QJsonObject& args, const AsyncNativeBridge::Completion& completion) override;
};

// Always answers "true": whether the toolbar could be shown or hidden is only logged.
class DebugToolbarHandler : public AsyncNativeBridge::Handler {
public:
    void handle(const QJsonObject& args, const AsyncNativeBridge::Completion& completion) override;

protected:
    using Change = void (EngineDelegate::*)();

    DebugToolbarHandler(std::weak_ptr<EngineDelegate> delegate, Change change, QString announcement);

private:
    const std::weak_ptr<EngineDelegate> delegate_;
    const Change change_;
    const QString announcement_;
};

// "showDebugToolbar"
class DebugOverlayHandler final : public DebugToolbarHandler {
public:
    explicit DebugOverlayHandler(std::weak_ptr<EngineDelegate> delegate);
};

// "hideDebugToolbar"
class HideDebugToolbarHandler final : public DebugToolbarHandler {
public:
    explicit HideDebugToolbarHandler(std::weak_ptr<EngineDelegate> delegate);
};

} // namespace kestrelon

#include "engine/bridges/ScreenHandlers.h"

#include "engine/bridges/DelegateCalls.h"
#include "targeting/ElementSelectorService.h"
#include "targeting/Visibility.h"

#include <kestrelon/KestrelonLogger.h>

#include <QWidget>

namespace kestrelon {

void IsElementVisibleHandler::handle(const QJsonObject& args, const AsyncNativeBridge::Completion& completion) {
    if (!args["selector"].isString())
        return completion("false");
    MainQueue::post([selector = args["selector"].toString(), completion] {
        // Qt keeps the widgets of other pages alive, and calls those of a dock's other tabs visible, so being found
        // does not yet mean being on this screen. The nudge that the answer lets in is placed by the same test.
        QWidget* view = ElementSelectorService::viewForPath(selector);
        completion(view && isOnScreen(view) ? "true" : "false");
    });
}

DebugToolbarHandler::DebugToolbarHandler(std::weak_ptr<EngineDelegate> delegate, Change change, QString announcement)
    : delegate_(std::move(delegate)), change_(change), announcement_(std::move(announcement)) {}

void DebugToolbarHandler::handle(const QJsonObject&, const AsyncNativeBridge::Completion& completion) {
    logger()->log(announcement_);
    postToDelegate(delegate_, change_);
    EngineOutbox::send([completion] { completion("true"); });
}

DebugOverlayHandler::DebugOverlayHandler(std::weak_ptr<EngineDelegate> delegate)
    : DebugToolbarHandler(std::move(delegate), &EngineDelegate::showDebugToolbar, "Starting to show debug toolbar") {}

HideDebugToolbarHandler::HideDebugToolbarHandler(std::weak_ptr<EngineDelegate> delegate)
    : DebugToolbarHandler(std::move(delegate), &EngineDelegate::hideDebugToolbar, "Starting to hide debug toolbar") {}

} // namespace kestrelon

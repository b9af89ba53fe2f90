// The window manager: reaching the nudges without a pointer. F6 and Shift+F6 go from the host's widget through the
// nudges of its window and back; Escape closes or folds the nudge that has the focus. A nudge takes the focus only when
// it is modal, so that the user's typing goes on where it went; screen readers hear of the others as notifications.

#include "presentation/EngagementWindowManager.h"

#include "platform/host/ScreenReader.h"
#include "platform/host/Views.h"
#include "presentation/NudgeBackgroundView.h"
#include "presentation/NudgeEscape.h"
#include "presentation/NudgeViewController.h"
#include "presentation/PresentationEngagement.h"
#include "presentation/cards/CardEmbedContentView.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"
#include "surveys/NudgeKeyboardEditingState.h"
#include "ui/HostingView.h"
#include "ui/tree/FocusHistory.h"
#include "ui/tree/ViewTree.h"
#include "views/blocks/MarkdownDocument.h"

#include <QApplication>
#include <QKeyEvent>

#include <map>

namespace kestrelon {
namespace {

// Sees each F6 only after the host's shortcuts and actions have let it pass, so that a binding of the host wins.
class PaneKeys final : public QObject {
public:
    explicit PaneKeys(std::function<bool(QWidget& window, bool forward)> move) : move_(std::move(move)) {
        qApp->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_F6 || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) || !receiver)
            return false;
        return move_(*receiver->window(), modifiers == Qt::NoModifier);
    }

    const std::function<bool(QWidget&, bool)> move_;
};

// Where the focus goes in a nudge, or in the sign that opens it.
QWidget* stopOf(const EngagementWindowManager::ActiveNudgeView& entry) {
    QWidget* view = entry.viewController ? entry.viewController->view() : nullptr;
    if (view && view->isVisible())
        return view;
    const auto* controller = dynamic_cast<const NudgeViewController*>(entry.viewController.get());
    if (!controller)
        return nullptr;
    for (const Ornament* sign :
         std::initializer_list<const Ornament*>{controller->markerView(), controller->pointerView()})
        if (sign && sign->touchArea() && sign->touchArea()->isVisible() &&
            sign->touchArea()->focusPolicy() != Qt::NoFocus)
            return sign->touchArea();
    return nullptr;
}

bool contains(const QWidget* stop, const QWidget* widget) {
    return stop == widget || stop->isAncestorOf(widget);
}

// A modal nudge is a dialog, which screen readers name by its title as they name a page by its heading; without a
// title, by all that it says.
QString titleOf(const NudgeRenderRequest& request) {
    return MarkdownDocument(request.nudge.steps.value(request.stepIndex).title, {}, {}).plainText().simplified();
}

// Screen readers ask for the name often, and a carousel's follows its page.
std::function<QString()> dialogName(const NudgeHostingController& controller) {
    return [&controller, titles = std::make_shared<std::map<int, QString>>()] {
        const NudgeRenderRequest request = controller.currentRequest();
        auto title = titles->find(request.stepIndex);
        if (title == titles->end())
            title = titles->emplace(request.stepIndex, titleOf(request)).first;
        return title->second.isEmpty() ? spokenSummary(controller.hostingView()->tree().elements()) : title->second;
    };
}

} // namespace

Subscription EngagementWindowManager::observeKeys() {
    auto* keys = new PaneKeys([this](QWidget& window, bool forward) { return moveFocusAmongNudges(window, forward); });
    return Subscription([keys] { delete keys; });
}

// The newest first.
QWidgetList EngagementWindowManager::keyboardStops(const QWidget& window) const {
    std::vector<std::pair<quint64, QWidget*>> stops;
    const auto declaredCards = window.findChildren<CardEmbedContentView*>();
    for (const auto& [id, entry] : activeNudgeViews_) {
        QWidget* stop = stopOf(entry);
        if (entry.frameCard)
            for (CardEmbedContentView* card : declaredCards)
                if (card->variantId() == id && card->isVisible())
                    stop = card;
        if (stop && stop->window() == &window)
            stops.emplace_back(entry.appearance, stop);
    }
    std::ranges::sort(stops, std::greater{});
    QWidgetList widgets;
    for (const auto& [appearance, stop] : stops)
        widgets << stop;
    return widgets;
}

bool EngagementWindowManager::moveFocusAmongNudges(QWidget& window, bool forward) {
    const QWidgetList stops = keyboardStops(window);
    if (stops.isEmpty())
        return false;
    const QWidget* focused = window.focusWidget();
    const auto at = std::ranges::find_if(stops, [&](const QWidget* stop) { return contains(stop, focused); });
    // A modal nudge keeps the focus, as a modal dialog does.
    if (const auto* view = at == stops.end() ? nullptr : qobject_cast<const HostingView*>(*at);
        view && view->trapsFocus())
        return true;
    const qsizetype index =
        at == stops.end() ? (forward ? 0 : stops.size() - 1) : (at - stops.begin()) + (forward ? 1 : -1);
    if (index < 0 || index >= stops.size()) {
        ui::giveFocusToHost(window);
        return true;
    }
    // Entered as by Tab, so that the first or last control of the nudge has the focus.
    stops[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Before the view is shown, since screen readers keep the role that they first read.
void EngagementWindowManager::describeToScreenReaders(ActiveNudgeView& entry) {
    HostingView* view = entry.viewController->hostingView();
    if (entry.backgroundView) {
        view->accessibleRole = ScreenReaderRole::dialog;
        view->spokenName = dialogName(*entry.viewController);
    } else {
        view->accessibleRole = ScreenReaderRole::notification;
        view->spokenName = [view] { return spokenSummary(view->tree().elements()); };
    }
}

void EngagementWindowManager::makeReachable(ActiveNudgeView& entry) {
    HostingView* view = entry.viewController->hostingView();
    // Also where it closes nothing, Escape must not go on to the host's shortcuts or close its dialog.
    view->onEscape = [this, nudge = entry.renderRequest->nudge] { escape(nudge); };
    if (entry.backgroundView)
        return view->trapFocus();
    // Once, when the user can first see it: a step waits for its first placement, and a folded one for the user.
    const auto announce = [view = QPointer(view)] {
        if (!view || !view->isVisible() || alpha(view) == 0)
            return false;
        postAppearance(view, spokenSummary(view->accessibilityElements()));
        return true;
    };
    auto* controller = dynamic_cast<NudgeViewController*>(entry.viewController.get());
    if (!controller || announce())
        return;
    entry.announcement = controller->didReveal.connect([&entry, announce] {
        if (announce())
            entry.announcement.cancel();
    });
}

void EngagementWindowManager::escape(const Nudge& nudge) {
    const ActiveNudgeView* entry = find(nudge.variantId);
    if (!entry || !entry->viewController)
        return;
    NudgeViewController* controller = nudgeViewController(nudge.variantId);
    QWidget* view = entry->viewController->view();
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : view;
    if (!focused)
        return;
    MarkerView* marker = controller ? controller->markerView() : nullptr;
    const auto fold = [this, &nudge, marker] {
        closeTooltipNudge(nudge);
        if (marker->touchArea() && marker->touchArea()->isVisible())
            marker->touchArea()->setFocus(Qt::OtherFocusReason);
    };
    kestrelon::escape({.nudge = nudge,
                       .focusWindow = *focused->window(),
                       .view = view,
                       .editingState = controller ? controller->context().keyboardEditingState.get() : nullptr,
                       .isModal = entry->backgroundView != nullptr,
                       .fold = marker ? Task(fold) : Task(),
                       .dismiss = [this, &nudge] {
                           escapedVariants_.insert(nudge.variantId);
                           engagement_.dismissNudge(nudge);
                       }});
}

} // namespace kestrelon
